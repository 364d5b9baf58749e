// Pictures: loading whole or cut into cells, the "_a" alpha companion, and
// the handle table. A cell of a sheet shares the sheet's pixels but is a
// handle of its own.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace kit {

namespace {

// Handles count up for the life of the process, so a handle from a deleted
// picture or an earlier start of the kit never names a newer picture.
int firstHandle = 1;
std::vector<Picture> pictures;

// Nothing the game shows is larger than its screen; a picture beyond this is
// refused before decoding, so a huge file cannot stall the start.
constexpr int MAX_LOADED_SIDE = 4096;

uint32_t Big16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at]) << 8 | b[at + 1]; }
uint32_t Big32(const std::vector<uint8_t>& b, size_t at) { return Big16(b, at) << 16 | Big16(b, at + 2); }

bool IsPng(const std::vector<uint8_t>& b) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::equal(signature, signature + 8, b.begin());
}
bool IsJpeg(const std::vector<uint8_t>& b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// A PNG's size from its header chunk; false when there is none.
bool PngSize(const std::vector<uint8_t>& b, uint32_t* width, uint32_t* height) {
    if (b.size() < 24 || std::memcmp(&b[12], "IHDR", 4) != 0) return false;
    *width = Big32(b, 16);
    *height = Big32(b, 20);
    return true;
}

// Whole when its chunks run on, each within the file, to the closing IEND.
bool PngWhole(const std::vector<uint8_t>& b) {
    for (size_t at = 8; at + 12 <= b.size();) {
        const uint64_t length = Big32(b, at);
        if (std::memcmp(&b[at + 4], "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return false;
}

bool IsFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// A JPEG's size from its frame header, and whether the file runs on to the
// end-of-image marker: segments are skipped by their lengths, the coded data
// after each scan up to the next marker (FF 00 and the restart markers
// belong to the data). A cut file never reaches the end marker.
struct JpegLayout {
    bool sized = false, whole = false;
    uint32_t width = 0, height = 0;
};
JpegLayout ReadJpegLayout(const std::vector<uint8_t>& b) {
    JpegLayout layout;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return layout;
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) {
            layout.whole = true;
            return layout;
        }
        const size_t length = Big16(b, at + 2);
        if (IsFrameMarker(marker) && at + 9 <= b.size()) {
            layout.sized = true;
            layout.height = Big16(b, at + 5);
            layout.width = Big16(b, at + 7);
        }
        at += 2 + length;
        if (marker != 0xDA) continue;
        // The coded data of a scan.
        while (at + 1 < b.size() && !(b[at] == 0xFF && b[at + 1] != 0x00 && (b[at + 1] < 0xD0 || b[at + 1] > 0xD7)))
            ++at;
    }
    if (at + 2 == b.size() && b[at] == 0xFF && b[at + 1] == 0xD9) layout.whole = true;
    return layout;
}

// Why a picture file is refused before or instead of decoding, "" when it
// is not: too large by its header, or cut short.
std::string RefusalOf(const std::vector<uint8_t>& bytes) {
    uint32_t width = 0, height = 0;
    bool whole = true;
    if (IsPng(bytes)) {
        if (!PngSize(bytes, &width, &height)) return "";
        whole = PngWhole(bytes);
    } else if (IsJpeg(bytes)) {
        const JpegLayout layout = ReadJpegLayout(bytes);
        width = layout.width;
        height = layout.height;
        whole = layout.whole;
    }
    char text[96];
    if (width > MAX_LOADED_SIDE || height > MAX_LOADED_SIDE) {
        std::snprintf(text, sizeof text, "%u x %u is larger than %d x %d", width, height, MAX_LOADED_SIDE,
                      MAX_LOADED_SIDE);
        return text;
    }
    return whole ? "" : "the file is cut short and decodes only partly";
}

// Decodes a picture file (PNG, JPEG, ... by content) to RGBA, 8 bits a channel.
// hasAlpha tells whether the file itself carries transparency.
// why, when given, tells a refusal, or why the file could not be read.
SDL_Surface* DecodeRgba(const std::string& path, bool* hasAlpha, std::string* why = nullptr) {
    std::string unread;
    std::vector<uint8_t> bytes = ReadWholeFile(path, &unread);
    if (bytes.empty()) {
        if (why) *why = unread;
        return nullptr;
    }
    const std::string refusal = RefusalOf(bytes);
    if (!refusal.empty()) {
        if (why) *why = refusal;
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return nullptr;
    SDL_Surface* loaded = IMG_Load_RW(rw, 1);
    if (!loaded) return nullptr;
    bool alpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) || SDL_HasColorKey(loaded);
    if (SDL_Palette* palette = loaded->format->palette)
        for (int i = 0; i < palette->ncolors; ++i) alpha = alpha || palette->colors[i].a != 255;
    SDL_Surface* rgba = nullptr;
    if (loaded->w > 0 && loaded->h > 0 && loaded->w <= MAX_LOADED_SIDE && loaded->h <= MAX_LOADED_SIDE)
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (hasAlpha) *hasAlpha = alpha;
    return rgba;
}

// "dir/name.png" -> "dir/name_a.png".
std::string CompanionName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + "_a";
    return path.substr(0, dot) + "_a" + path.substr(dot);
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

// A picture that cannot be had is logged once, with what was wrong when it
// is known.
std::shared_ptr<PictureData> LoadPictureData(const char* path) {
    if (!path) {
        LogLine("Picture (none) could not be loaded");
        return nullptr;
    }
    bool hasAlpha = false;
    std::string why;
    SDL_Surface* rgba = DecodeRgba(ResolvePath(path), &hasAlpha, &why);
    if (!rgba) {
        if (why.empty()) {
            LogLine("Picture %s could not be loaded", path);
        } else {
            LogLine("Picture %s could not be loaded (%s)", path, why.c_str());
        }
        return nullptr;
    }
    auto data = std::make_shared<PictureData>();
    data->width = rgba->w;
    data->height = rgba->h;
    size_t count = size_t(rgba->w) * rgba->h;
    data->colors.resize(count);
    data->alpha.resize(count);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x, p += 4) {
            size_t i = size_t(y) * rgba->w + x;
            data->colors[i] = uint16_t(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
            // Without alpha, pure black is the transparent colour.
            data->alpha[i] = hasAlpha ? p[3] : (p[0] | p[1] | p[2]) ? 255 : 0;
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    data->hasAlpha = hasAlpha;

    // A companion picture beside it gives the alpha: its red (grey) value.
    std::string companion = ResolvePath(CompanionName(path).c_str());
    if (FileExists(companion)) {
        std::string maskWhy;
        SDL_Surface* mask = DecodeRgba(companion, nullptr, &maskWhy);
        if (mask && mask->w == data->width && mask->h == data->height) {
            SDL_LockSurface(mask);
            for (int y = 0; y < mask->h; ++y) {
                const uint8_t* p = static_cast<const uint8_t*>(mask->pixels) + y * mask->pitch;
                for (int x = 0; x < mask->w; ++x) data->alpha[size_t(y) * mask->w + x] = p[4 * x];
            }
            SDL_UnlockSurface(mask);
            data->hasAlpha = true;
        } else if (!maskWhy.empty()) {
            LogLine("Alpha picture %s could not be used (%s)", CompanionName(path).c_str(), maskWhy.c_str());
        } else {
            LogLine("Alpha picture %s could not be used (unreadable or not the size of the picture)",
                    CompanionName(path).c_str());
        }
        if (mask) SDL_FreeSurface(mask);
    }
    BuildPixelRuns(*data);
    return data;
}

}  // namespace

void BuildPixelRuns(PictureData& picture) {
    picture.runs.clear();
    picture.rowRuns.assign(picture.height + 1, 0);
    for (int y = 0; y < picture.height; ++y) {
        picture.rowRuns[y] = uint32_t(picture.runs.size());
        const uint8_t* alpha = picture.alpha.data() + size_t(y) * picture.width;
        for (int x = 0; x < picture.width;) {
            auto kindOf = [](uint8_t a) { return a == 0 ? RUN_CLEAR : a == 255 ? RUN_SOLID : RUN_PARTIAL; };
            uint8_t kind = kindOf(alpha[x]);
            int start = x;
            while (x < picture.width && kindOf(alpha[x]) == kind) ++x;
            picture.runs.push_back({uint16_t(start), uint16_t(x - start), kind});
        }
    }
    picture.rowRuns[picture.height] = uint32_t(picture.runs.size());
}

const Picture* FindPicture(int handle) {
    if (handle < firstHandle || handle - firstHandle >= int(pictures.size())) return nullptr;
    const Picture& picture = pictures[handle - firstHandle];
    return picture.data ? &picture : nullptr;
}

int AddPicture(std::shared_ptr<const PictureData> data, int x, int y, int width, int height) {
    pictures.push_back({std::move(data), x, y, width, height});
    return firstHandle + int(pictures.size()) - 1;
}

void ReleaseAllPictures() {
    firstHandle += int(pictures.size());
    pictures.clear();
}

}  // namespace kit

using namespace kit;

ImageHandle LoadImageFile(const char* path, int /*reserved*/) {
    std::shared_ptr<PictureData> data = LoadPictureData(path);
    if (!data) return -1;
    int width = data->width, height = data->height;
    return AddPicture(std::move(data), 0, 0, width, height);
}

int LoadImageFileDivided(const char* path, int cellCount, int columns, int rows, int cellWidth, int cellHeight,
                         ImageHandle* slots, int /*reserved*/) {
    if (!slots || cellCount <= 0) {
        LogLine("Picture sheet %s could not be loaded (no cells asked for)", path ? path : "(none)");
        return -1;
    }
    for (int i = 0; i < cellCount; ++i) slots[i] = -1;
    if (columns <= 0 || rows <= 0 || cellWidth <= 0 || cellHeight <= 0 || cellCount > int64_t(columns) * rows) {
        LogLine("Picture sheet %s could not be loaded (the cell layout is impossible)", path ? path : "(none)");
        return -1;
    }
    std::shared_ptr<PictureData> data = LoadPictureData(path);
    if (!data) return -1;
    for (int i = 0; i < cellCount; ++i) {
        int64_t x = int64_t(i % columns) * cellWidth, y = int64_t(i / columns) * cellHeight;
        if (x >= data->width || y >= data->height) {
            LogLine("Picture sheet %s could not be loaded (cell %d begins outside the %d x %d picture)", path, i,
                    data->width, data->height);
            return -1;
        }
    }
    for (int i = 0; i < cellCount; ++i) {
        int x = (i % columns) * cellWidth, y = (i / columns) * cellHeight;
        slots[i] = AddPicture(data, x, y, std::min(cellWidth, data->width - x), std::min(cellHeight, data->height - y));
    }
    return 0;
}

int DeleteImage(ImageHandle image, int /*reserved*/) {
    if (!FindPicture(image)) return -1;
    pictures[image - firstHandle].data.reset();
    return 0;
}

int GetImageSize(ImageHandle image, int* width, int* height) {
    const Picture* picture = FindPicture(image);
    if (!picture) return -1;
    if (width) *width = picture->width;
    if (height) *height = picture->height;
    return 0;
}
