// The drawing rules, case by case, over two small fixture pictures drawn on a
// blue screen.
#include <climits>
#include <functional>

#include "kit_fixture.h"

namespace {

// A pixel of the back buffer by its 5-, 6- and 5-bit channels.
struct Channels {
    int r, g, b;
};
// Unpacks a 16-bit pixel as 5 bits red, 6 bits green and 5 bits blue, high to low: 0xFFFF gives
// {31, 63, 31}, which is WHITE.
Channels Split(uint16_t pixel) { return {pixel >> 11, (pixel >> 5) & 63, pixel & 31}; }

// Channel values, not bytes. BLUE is what SetUp paints the whole screen, so any probe expecting
// BLUE means nothing was drawn there.
const Channels BLUE = {0, 0, 31};
const Channels WHITE = {31, 63, 31};
const Channels BLACK = {0, 0, 0};

// The grid picture: every texel its own colour, but (1, 1) pure black.
Channels GridTexel(int x, int y) {
    // Must match the bytes SetUp writes for the grid. For example, texel (2, 1) is
    // MakeColorValue(88, 44, 200). The one black texel is what the transparent mode is expected to
    // leave out.
    if (x == 1 && y == 1) return BLACK;
    return Split(MakeColorValue(40 * x + 8, 40 * y + 4, 200));
}

// One back-buffer position and the channels expected there after a case's draw.
struct Probe {
    int x, y;
    Channels expected;
};

class DrawTest : public KitTest {
protected:
    // The base SetUp starts the kit first, and the pictures are loaded only after that, because a
    // handle from an earlier start no longer draws. The grid is written row by row, three bytes
    // per texel.
    void SetUp() override {
        KitTest::SetUp();
        std::vector<uint8_t> grid;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Only texel (1, 1) is all zero bytes, matching GridTexel's black.
                bool black = x == 1 && y == 1;
                grid.insert(grid.end(), {uint8_t(black ? 0 : 40 * x + 8), uint8_t(black ? 0 : 40 * y + 4),
                                         uint8_t(black ? 0 : 200)});
            }
        gridImage = LoadImageFile(WritePicture("grid.png", 4, 4, grid, 3).c_str(), 0);
        // White with alpha 0, 128, 255 and 64 from left to right.
        std::vector<uint8_t> fade = {255, 255, 255, 0, 255, 255, 255, 128, 255, 255, 255, 255, 255, 255, 255, 64};
        fadeImage = LoadImageFile(WritePicture("fade.png", 4, 1, fade, 4).c_str(), 0);
        // An ASSERT here only returns from SetUp; the test body still runs, and its draws then
        // fail on the -1 handle.
        ASSERT_GE(gridImage, 0);
        ASSERT_GE(fadeImage, 0);
        // A last argument of 1 fills the rectangle; 0 draws only its outline, as the rectangle
        // cases show.
        DrawRectangle(0, 0, 640, 480, MakeColorValue(0, 0, 255), 1);
    }

    // Reads each probed pixel back from the back buffer and compares it channel by channel, naming
    // the channel and position in any failure.
    void ExpectPixels(const std::vector<Probe>& probes) {
        for (const Probe& probe : probes) {
            Channels got = Split(BackBufferPixel(probe.x, probe.y));
            // One step of slack per channel: the rounding of a blend is not a rule.
            EXPECT_NEAR(got.r, probe.expected.r, 1) << "red at " << probe.x << "," << probe.y;
            EXPECT_NEAR(got.g, probe.expected.g, 1) << "green at " << probe.x << "," << probe.y;
            EXPECT_NEAR(got.b, probe.expected.b, 1) << "blue at " << probe.x << "," << probe.y;
        }
    }

    // -1 until SetUp loads the pictures; SetUp reloads them for each case, so their values can
    // change between cases.
    ImageHandle gridImage = -1, fadeImage = -1;
};

// The draw step takes the handles as arguments, not from the fixture, because each case runs after
// a fresh SetUp.
struct DrawCase {
    const char* name;
    std::function<void(ImageHandle grid, ImageHandle fade)> draw;
    std::vector<Probe> probes;
};

TEST_F(DrawTest, FollowsTheDrawingRules) {
    // White over blue at alpha 128 gives red 31 × 128/255 ≈ 15.6 and green 63 × 128/255 ≈ 31.6,
    // while blue stays 31. Alpha 64 gives about 7.8 and 15.8. The one-step slack absorbs the
    // rounding.
    const Channels half = {15, 31, 31}, quarter = {7, 15, 31};
    // clang-format off
    const std::vector<DrawCase> cases = {
        {"opaque 1:1 keeps black",
         [](int g, int) { DrawImage(10, 20, g, 0); },
         {{10, 20, GridTexel(0, 0)}, {13, 23, GridTexel(3, 3)}, {11, 21, BLACK}, {14, 20, BLUE}, {9, 20, BLUE},
          {10, 24, BLUE}}},
        {"transparent leaves out black of a picture without alpha",
         [](int g, int) { DrawImage(10, 20, g, 1); },
         {{11, 21, BLUE}, {12, 21, GridTexel(2, 1)}, {10, 20, GridTexel(0, 0)}}},
        {"clipped at the left edge",
         [](int g, int) { DrawImage(-2, 0, g, 0); },
         {{0, 0, GridTexel(2, 0)}, {1, 0, GridTexel(3, 0)}, {2, 0, BLUE}}},
        {"clipped at the right edge",
         [](int g, int) { DrawImage(638, 5, g, 0); },
         {{638, 5, GridTexel(0, 0)}, {639, 5, GridTexel(1, 0)}, {637, 5, BLUE}}},
        {"clipped at the top edge",
         [](int g, int) { DrawImage(5, -3, g, 0); },
         {{5, 0, GridTexel(0, 3)}, {5, 1, BLUE}}},
        {"clipped at the bottom edge",
         [](int g, int) { DrawImage(5, 478, g, 0); },
         {{5, 478, GridTexel(0, 0)}, {5, 479, GridTexel(0, 1)}, {5, 477, BLUE}}},
        {"wholly outside draws nothing",
         [](int g, int) {
             // Past every screen edge, at both int extremes, and at INT_MAX - 2, where adding the
             // picture's width of 4 would pass INT_MAX. Each is drawn in both modes.
             for (auto [x, y] : {std::pair{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}, {640, 0}, {-4, 0}, {0, 480},
                                 {0, -4}, {INT_MAX - 2, 0}}) {
                 DrawImage(x, y, g, 0);
                 DrawImage(x, y, g, 1);
             }
             // A rectangle whose second corner lies before its first is empty.
             DrawImageStretched(INT_MIN, INT_MIN, -1, -1, g, 0);
             // Starts exactly at the right edge and runs to INT_MAX.
             DrawImageStretched(640, 0, INT_MAX, INT_MAX, g, 1);
         },
         {{0, 0, BLUE}, {639, 0, BLUE}, {0, 479, BLUE}, {639, 479, BLUE}}},
        {"transparent blends by the picture's alpha",
         [](int, int f) { DrawImage(0, 0, f, 1); },
         {{0, 0, BLUE}, {1, 0, half}, {2, 0, WHITE}, {3, 0, quarter}}},
        {"opaque ignores the picture's alpha",
         [](int, int f) { DrawImage(0, 0, f, 0); },
         {{0, 0, WHITE}, {1, 0, WHITE}, {3, 0, WHITE}}},
        {"blend strength mixes an opaque picture",
         [](int, int f) {
             // With strength 128, an opaque draw makes even the alpha-0 texel half white, since
             // opaque mode ignores the picture's alpha.
             SetBlendMode(BLEND_ALPHA, 128);
             DrawImage(0, 0, f, 0);
         },
         {{0, 0, half}, {3, 0, half}}},
        {"blend strength multiplies the picture's alpha",
         [](int, int f) {
             // The picture's alpha and the strength multiply: texel 1 has 128 × 128/255 ≈ 64 and
             // comes out quarter, texel 2 has 255 × 128/255 = 128 and comes out half, and texel 0
             // stays 0.
             SetBlendMode(BLEND_ALPHA, 128);
             DrawImage(0, 0, f, 1);
         },
         {{0, 0, BLUE}, {1, 0, quarter}, {2, 0, half}}},
        {"no blending ignores the strength",
         [](int, int f) {
             // Strength 10 would leave almost pure blue if it applied; the probe expects white.
             SetBlendMode(BLEND_NONE, 10);
             DrawImage(0, 0, f, 0);
         },
         {{0, 0, WHITE}}},
        {"brightness scales each channel",
         [](int, int f) {
             // On white, red stays 31, green becomes 63 × 128/255 ≈ 31, and blue becomes 0.
             SetDrawBrightness(255, 128, 0);
             DrawImage(0, 0, f, 0);
         },
         {{0, 0, {31, 31, 0}}, {2, 0, {31, 31, 0}}}},
        {"brightness and strength together",
         [](int, int f) {
             // Brightness first turns white into about {15, 31, 15}. Half of that over blue {0, 0,
             // 31} gives {7, 15, 23}.
             SetDrawBrightness(128, 128, 128);
             SetBlendMode(BLEND_ALPHA, 128);
             DrawImage(0, 0, f, 0);
         },
         {{0, 0, {7, 15, 23}}}},
        {"the clip rectangle bounds every draw",
         [](int g, int) {
             // The probes show the clip is half-open: (11, 21) is drawn, but row 23, column 13 and
             // (10, 20) stay blue.
             SetClipRectangle(11, 21, 13, 23);
             DrawImage(10, 20, g, 0);
             // This outline runs along the screen's edges, wholly outside the clip.
             DrawRectangle(0, 0, 640, 480, MakeColorValue(255, 255, 255), 0);
         },
         {{11, 21, BLACK}, {12, 22, GridTexel(2, 2)}, {10, 20, BLUE}, {13, 23, BLUE}, {12, 23, BLUE}}},
        {"a filled rectangle covers [x1, x2) x [y1, y2)",
         [](int, int) { DrawRectangle(2, 3, 5, 6, MakeColorValue(255, 255, 255), 1); },
         {{2, 3, WHITE}, {4, 5, WHITE}, {5, 5, BLUE}, {4, 6, BLUE}, {1, 3, BLUE}}},
        {"an outline is one pixel wide",
         [](int, int) { DrawRectangle(2, 3, 6, 7, MakeColorValue(255, 255, 255), 0); },
         {{2, 3, WHITE}, {5, 6, WHITE}, {2, 6, WHITE}, {5, 3, WHITE}, {3, 4, BLUE}, {6, 3, BLUE}}},
        {"a blended outline is even at its corners",
         [](int, int) {
             // Each corner pixel is blended once, so it is half like the rest of the edge, not
             // three-quarters as two overlapping blends would give.
             SetBlendMode(BLEND_ALPHA, 128);
             DrawRectangle(2, 3, 6, 7, MakeColorValue(255, 255, 255), 0);
         },
         {{2, 3, half}, {5, 6, half}, {4, 3, half}, {2, 5, half}}},
        {"a rectangle follows strength and brightness",
         [](int, int) {
             // The same {7, 15, 23} as the image case: rectangles take both settings in the same
             // way.
             SetBlendMode(BLEND_ALPHA, 128);
             SetDrawBrightness(128, 128, 128);
             DrawRectangle(0, 0, 4, 4, MakeColorValue(255, 255, 255), 1);
         },
         {{0, 0, {7, 15, 23}}}},
        {"stretched doubles each texel",
         [](int g, int) { DrawImageStretched(100, 100, 108, 108, g, 0); },
         {{100, 100, GridTexel(0, 0)}, {101, 101, GridTexel(0, 0)}, {102, 100, GridTexel(1, 0)},
          {107, 107, GridTexel(3, 3)}, {108, 100, BLUE}, {100, 108, BLUE}}},
        {"stretched down takes the texel under each pixel's centre",
         [](int g, int) { DrawImageStretched(0, 0, 2, 2, g, 1); },
         {{0, 0, BLUE}, {1, 1, GridTexel(3, 3)}, {1, 0, GridTexel(3, 1)}, {2, 0, BLUE}}},
        {"stretched into an empty rectangle draws nothing",
         [](int g, int) {
             // Zero width.
             DrawImageStretched(10, 10, 10, 20, g, 0);
             // Negative width.
             DrawImageStretched(10, 10, 5, 20, g, 0);
             // Zero height.
             DrawImageStretched(10, 10, 20, 10, g, 0);
         },
         {{10, 10, BLUE}, {9, 10, BLUE}, {5, 10, BLUE}}},
        {"stretched is clipped",
         [](int g, int) { DrawImageStretched(-4, 0, 4, 8, g, 0); },
         {{0, 0, GridTexel(2, 0)}, {3, 0, GridTexel(3, 0)}, {4, 0, BLUE}}},
        {"stretched over a huge rectangle keeps its arithmetic",
         [](int g, int) { DrawImageStretched(INT_MIN, INT_MIN, INT_MAX, INT_MAX, g, 0); },
         {{0, 0, GridTexel(2, 2)}, {639, 479, GridTexel(2, 2)}}},
        {"stretched blends by alpha",
         [](int, int f) { DrawImageStretched(0, 0, 8, 1, f, 1); },
         {{0, 0, BLUE}, {1, 0, BLUE}, {2, 0, half}, {5, 0, WHITE}, {7, 0, quarter}}},
        {"an invalid handle draws nothing",
         [](int g, int) {
             EXPECT_EQ(DrawImage(0, 0, -1, 0), -1);
             EXPECT_EQ(DrawImage(0, 0, g + 1000, 0), -1);
             EXPECT_EQ(DrawImageStretched(0, 0, 8, 8, -1, 0), -1);
             ASSERT_EQ(DeleteImage(g, 0), 0);
             EXPECT_EQ(DrawImage(0, 0, g, 0), -1);
             EXPECT_EQ(DeleteImage(g, 0), -1);
         },
         {{0, 0, BLUE}, {3, 3, BLUE}}},
    };
    // clang-format on
    // Each case on a fresh kit; the fixture's own TearDown ends the last.
    for (const DrawCase& c : cases) {
        // Each failure is labelled with the case's name.
        SCOPED_TRACE(c.name);
        // Shutting down resets the global draw state, as the next test shows, so one case's blend,
        // brightness or clip cannot leak into the next.
        TearDown();
        SetUp();
        // The handles passed here are the ones SetUp has just loaded.
        c.draw(gridImage, fadeImage);
        ExpectPixels(c.probes);
    }
}

// Out-of-range values are clamped rather than refused. Strength 300 becomes 255, brightness -5
// becomes 0 and 999 becomes 255, and the clip is bounded to the 640 × 480 screen. Its y2 of 10,
// below y1, becomes y1 (20). Only the unknown blend mode 7 is refused, leaving BLEND_ALPHA in
// place.
TEST_F(DrawTest, DrawStateIsGlobalClampedAndResetByShutdown) {
    SetBlendMode(BLEND_ALPHA, 300);
    SetDrawBrightness(-5, 128, 999);
    SetClipRectangle(-10, 20, 700, 10);
    EXPECT_EQ(SetBlendMode(7, 10), -1);
    KitDrawState s = CurrentDrawState();
    EXPECT_EQ(s.blendMode, BLEND_ALPHA);
    EXPECT_EQ(s.blendStrength, 255);
    EXPECT_EQ(s.brightnessRed, 0);
    EXPECT_EQ(s.brightnessGreen, 128);
    EXPECT_EQ(s.brightnessBlue, 255);
    EXPECT_EQ(s.clipX1, 0);
    EXPECT_EQ(s.clipX2, 640);
    EXPECT_EQ(s.clipY1, 20);
    EXPECT_EQ(s.clipY2, 20);  // empty: nothing is drawn
    ShutdownKit();
    ASSERT_EQ(InitializeKit(), 0);
    s = CurrentDrawState();
    EXPECT_EQ(s.blendMode, BLEND_NONE);
    EXPECT_EQ(s.brightnessRed + s.brightnessGreen + s.brightnessBlue, 3 * 255);
    EXPECT_EQ(s.clipX1 + s.clipY1, 0);
    EXPECT_EQ(s.clipX2, 640);
    EXPECT_EQ(s.clipY2, 480);
}

TEST_F(DrawTest, ColorValuesRoundTrip) {
    // Out-of-range channels clamp: -1 becomes 0 and 300 becomes 255. Full green alone is 63 << 5 =
    // 0x07E0.
    EXPECT_EQ(MakeColorValue(255, 255, 255), 0xFFFFu);
    EXPECT_EQ(MakeColorValue(-1, 300, 0), 0x07E0u);
    // Each value has no bits below its channel's width (252 = 63 × 4, 8 = 1 × 8, 248 = 31 × 8), so
    // packing loses nothing, and the read-back pixel must equal the packed value exactly.
    for (auto [r, g, b] : {std::tuple{255, 0, 0}, {0, 252, 0}, {8, 4, 248}}) {
        ClearScreen();
        DrawRectangle(0, 0, 1, 1, MakeColorValue(r, g, b), 1);
        EXPECT_EQ(BackBufferPixel(0, 0), MakeColorValue(r, g, b));
    }
}

}  // namespace
