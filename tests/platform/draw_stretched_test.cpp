// Stretched pictures, pixel for pixel, against the plain per-pixel way of
// drawing them: every screen pixel inside the rectangle (and the clip) takes
// the texel under its centre, drawn alone as a 1 x 1 picture. Over a busy
// background, so every blend shows, and across scales, clipping, pictures
// with and without alpha, blend strengths and brightnesses.
#include <climits>
#include <functional>
#include <memory>

#include "kit_fixture.h"
#include "platform/kit_internal.h"

namespace {

struct Rgba {
    uint8_t r, g, b, a;
};

// A picture kept whole, with a 1 x 1 handle for each of its texels.
struct TestPicture {
    ImageHandle handle = -1;
    int x = 0, y = 0, width = 0, height = 0;
    std::shared_ptr<kit::PictureData> data;
    std::vector<ImageHandle> texels;  // data->width * data->height
};

TestPicture MakePicture(int sheetWidth, int sheetHeight, bool hasAlpha, int x, int y, int width, int height,
                        const std::function<Rgba(int, int)>& pixel) {
    TestPicture picture;
    auto data = std::make_shared<kit::PictureData>();
    data->width = sheetWidth;
    data->height = sheetHeight;
    data->hasAlpha = hasAlpha;
    for (int ty = 0; ty < sheetHeight; ++ty)
        for (int tx = 0; tx < sheetWidth; ++tx) {
            Rgba p = pixel(tx, ty);
            data->colors.push_back(MakeColorValue(p.r, p.g, p.b));
            // Pictures without alpha leave out pure black.
            data->alpha.push_back(hasAlpha ? p.a : (p.r | p.g | p.b) ? 255 : 0);
        }
    kit::BuildPixelRuns(*data);
    picture.data = data;
    picture.x = x, picture.y = y, picture.width = width, picture.height = height;
    picture.handle = kit::AddPicture(data, x, y, width, height);
    for (int ty = 0; ty < sheetHeight; ++ty)
        for (int tx = 0; tx < sheetWidth; ++tx) picture.texels.push_back(kit::AddPicture(data, tx, ty, 1, 1));
    return picture;
}

// The reference: one 1 x 1 draw per screen pixel, as the stretch has always
// been drawn, with the same rounding of the texel under each pixel's centre.
void DrawStretchedPixelByPixel(int x1, int y1, int x2, int y2, const TestPicture& picture, int transparent) {
    if (x2 <= x1 || y2 <= y1) return;
    KitDrawState clip = CurrentDrawState();
    int64_t width = int64_t(x2) - x1, height = int64_t(y2) - y1;
    for (int row = std::max(y1, clip.clipY1); row < std::min(y2, clip.clipY2); ++row) {
        int texelY = picture.y + int((2 * (int64_t(row) - y1) + 1) * picture.height / (2 * height));
        for (int column = std::max(x1, clip.clipX1); column < std::min(x2, clip.clipX2); ++column) {
            int texelX = picture.x + int((2 * (int64_t(column) - x1) + 1) * picture.width / (2 * width));
            DrawImage(column, row, picture.texels[size_t(texelY) * picture.data->width + texelX], transparent);
        }
    }
}

// Every pixel different, so a texel or a blend that is off shows.
void PaintBackground() {
    for (int i = 0; i < 640 * 480; ++i) kit::backBuffer[i] = uint16_t(i * 2654435761u >> 13);
}

struct Rect {
    int x1, y1, x2, y2;
};

struct Shape {
    const char* name;
    std::function<Rect(int w, int h)> rect;  // from the picture's size
};

struct DrawSetting {
    const char* name;
    int blendMode, strength;
    int red, green, blue;
    Rect clip;
};

class DrawStretchedTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Opaque colours with black holes in runs and alone.
        pictures.push_back(MakePicture(53, 41, false, 0, 0, 53, 41, [](int x, int y) {
            bool hole = (x >= 10 && x < 17 && y % 3 == 0) || (x * 7 + y * 3) % 23 == 0;
            return hole ? Rgba{0, 0, 0, 255} : Rgba{uint8_t(x * 4 + 20), uint8_t(y * 5 + 9), uint8_t(x ^ y), 255};
        }));
        // Alpha in runs of clear, solid and partial texels, and single ones.
        pictures.push_back(MakePicture(37, 29, true, 0, 0, 37, 29, [](int x, int y) {
            int band = (x + y / 4) % 12;
            uint8_t a = band < 3 ? 0 : band < 7 ? 255 : uint8_t(band * 20 + x);
            if ((x * 5 + y) % 17 == 0) a = uint8_t(255 - a);
            return Rgba{uint8_t(200 - x), uint8_t(y * 8), uint8_t(90 + x), a};
        }));
        // An odd cell in the middle of a sheet with alpha.
        pictures.push_back(MakePicture(64, 48, true, 13, 9, 29, 23, [](int x, int y) {
            uint8_t a = uint8_t(x % 5 == 0 ? 0 : y % 4 == 0 ? 128 + x : 255);
            return Rgba{uint8_t(x * 3), uint8_t(255 - y * 5), uint8_t(x * y), a};
        }));
        // The size of the title picture, which the manual and the ending
        // stretch over the whole screen.
        pictures.push_back(MakePicture(640, 480, false, 0, 0, 640, 480, [](int x, int y) {
            bool dark = (x / 7 + y / 5) % 9 == 0;
            return dark ? Rgba{0, 0, 0, 255} : Rgba{uint8_t(x), uint8_t(y), uint8_t(x + y), 255};
        }));
    }

    std::vector<TestPicture> pictures;
};

TEST_F(DrawStretchedTest, MatchesThePixelByPixelDrawing) {
    // clang-format off
    const std::vector<Shape> shapes = {
        {"1:1", [](int w, int h) { return Rect{5, 7, 5 + w, 7 + h}; }},
        {"1:1 clipped at the top and left", [](int w, int h) { return Rect{-11, -6, w - 11, h - 6}; }},
        {"1:1 clipped at the bottom and right", [](int w, int h) { return Rect{630 - w / 2, 470, 630 + w - w / 2, 470 + h}; }},
        {"1:1 across, stretched down", [](int w, int h) { return Rect{20, 30, 20 + w, 30 + 2 * h + 1}; }},
        {"twice", [](int w, int h) { return Rect{3, 2, 3 + 2 * w, 2 + 2 * h}; }},
        {"three times, clipped", [](int w, int h) { return Rect{-50, 400, 3 * w - 50, 400 + 3 * h}; }},
        {"up by odd sizes", [](int w, int h) { return Rect{40, 20, 40 + w * 7 / 3 + 1, 20 + h * 5 / 3 + 2}; }},
        {"half", [](int w, int h) { return Rect{300, 200, 300 + w / 2, 200 + h / 2}; }},
        {"down by odd sizes", [](int w, int h) { return Rect{7, 9, 7 + w * 2 / 3 + 1, 9 + h * 3 / 5}; }},
        {"up across, down the other way", [](int w, int h) { return Rect{100, 50, 100 + w * 3 + 1, 50 + h / 3 + 1}; }},
        {"one pixel", [](int, int) { return Rect{100, 100, 101, 101}; }},
        {"scaled and clipped on every side", [](int, int) { return Rect{-37, -29, 677, 509}; }},
        {"over a huge rectangle", [](int, int) { return Rect{INT_MIN, INT_MIN, INT_MAX, INT_MAX}; }},
    };
    const std::vector<DrawSetting> settings = {
        {"plain", BLEND_NONE, 255, 255, 255, 255, {0, 0, 640, 480}},
        {"dimmed", BLEND_NONE, 255, 128, 128, 128, {0, 0, 640, 480}},
        {"strength 128", BLEND_ALPHA, 128, 255, 255, 255, {0, 0, 640, 480}},
        {"strength 77, brightness 200 120 40, clipped", BLEND_ALPHA, 77, 200, 120, 40, {50, 40, 333, 222}},
    };
    // clang-format on
    std::vector<uint16_t> expected(640 * 480);
    for (const Shape& shape : shapes)
        for (size_t p = 0; p < pictures.size(); ++p)
            for (int transparent : {0, 1})
                for (const DrawSetting& setting : settings) {
                    const TestPicture& picture = pictures[p];
                    Rect r = shape.rect(picture.width, picture.height);
                    SCOPED_TRACE(testing::Message() << shape.name << ", picture " << p << ", transparent "
                                                    << transparent << ", " << setting.name);
                    SetBlendMode(setting.blendMode, setting.strength);
                    SetDrawBrightness(setting.red, setting.green, setting.blue);
                    SetClipRectangle(setting.clip.x1, setting.clip.y1, setting.clip.x2, setting.clip.y2);
                    PaintBackground();
                    DrawStretchedPixelByPixel(r.x1, r.y1, r.x2, r.y2, picture, transparent);
                    std::copy(BackBufferPixels(), BackBufferPixels() + 640 * 480, expected.begin());
                    PaintBackground();
                    ASSERT_EQ(DrawImageStretched(r.x1, r.y1, r.x2, r.y2, picture.handle, transparent), 0);
                    int wrong = 0;
                    for (int i = 0; i < 640 * 480; ++i)
                        if (BackBufferPixels()[i] != expected[i] && wrong++ == 0)
                            ADD_FAILURE() << "first wrong pixel at " << i % 640 << "," << i / 640 << ": "
                                          << BackBufferPixels()[i] << " instead of " << expected[i];
                    EXPECT_EQ(wrong, 0);
                }
}

}  // namespace
