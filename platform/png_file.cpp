// PNG writing: back-buffer snapshots for the headless runner, and fixture
// pictures for tests and the material generator.
#include <png.h>

#include <cstdio>
#include <vector>

#include "platform/kit_control.h"
#include "platform/kit_internal.h"

// Writes 8-bit rows packed top to bottom with no padding, width times channels bytes each; 1, 3 or
// 4 channels give grey, RGB or RGBA. Returns 0 on success, -1 otherwise.
int WritePngFile(const char* path, int width, int height, const uint8_t* pixels, int channels) {
    if (!path || !pixels || width <= 0 || height <= 0) return -1;
    int colorType = channels == 1   ? PNG_COLOR_TYPE_GRAY
                    : channels == 3 ? PNG_COLOR_TYPE_RGB
                    : channels == 4 ? PNG_COLOR_TYPE_RGBA
                                    : -1;
    if (colorType < 0) return -1;
    FILE* file = std::fopen(path, "wb");
    if (!file) return -1;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = false;
    // On a write error libpng jumps back here with a nonzero result, skipping to the cleanup while
    // written stays false.
    if (info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, colorType, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height; ++y)
            png_write_row(png, const_cast<png_bytep>(pixels + size_t(y) * width * channels));
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // A failed close can mean buffered data never reached the file, so it also counts as failure.
    if (std::fclose(file) != 0) written = false;
    return written ? 0 : -1;
}

// Unpacks each back-buffer colour into three bytes, then writes the 640x480 picture as RGB.
int SaveBackBufferPng(const char* path) {
    std::vector<uint8_t> rgb(640 * 480 * 3);
    for (int i = 0; i < 640 * 480; ++i) {
        int r, g, b;
        kit::ColorComponents(kit::backBuffer[i], &r, &g, &b);
        rgb[3 * i] = uint8_t(r);
        rgb[3 * i + 1] = uint8_t(g);
        rgb[3 * i + 2] = uint8_t(b);
    }
    return WritePngFile(path, 640, 480, rgb.data(), 3);
}
