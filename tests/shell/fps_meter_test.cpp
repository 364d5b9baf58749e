// The frame-rate figure as the loop draws it.
#include <gtest/gtest.h>

#include <vector>

#include "shell/fonts_colors.h"
#include "shell/fps_meter.h"
#include "support/headless_kit.h"

namespace {

// The top-left corner as one block of pixels, to tell figures apart.
std::vector<uint16_t> Corner() {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 160; ++x) pixels.push_back(BackBufferPixel(x, y));
    return pixels;
}

bool Lit(const std::vector<uint16_t>& pixels) {
    for (uint16_t p : pixels)
        if (p) return true;
    return false;
}

// What the figure for `text` looks like drawn alone on black.
std::vector<uint16_t> FigureDrawn(const char* text) {
    ClearScreen();
    DrawTextWithFont(0, 0, text, colorWhite, fontSmall);
    std::vector<uint16_t> pixels = Corner();
    ClearScreen();
    return pixels;
}

TEST(FpsMeter, FigureAppearsAtThe60thFrameAndChangesOnlyEvery60) {
    // Frames 1-60 take 16 ms, 61-130 take 17 ms; the scene itself draws nothing.
    SceneFunction scenes[SCENE_COUNT] = {};
    SceneSwap swap(scenes);
    int pass = 0;
    swap.Set(SCENE_LOGO, [&] {
        AdvanceVirtualClock(++pass <= 60 ? 16 : 17);
        if (pass == 130) currentScene = SCENE_QUIT;
    });
    std::vector<std::vector<uint16_t>> corners(131);
    std::vector<int> averages(131);
    std::vector<uint16_t> figure62, figure58;
    ConfigureHeadlessKit(200, [&](int frame) {
        corners[frame] = Corner();
        averages[frame] = fpsAverageMs;
        if (frame == 60) figure62 = FigureDrawn("FPS:62.5");
        if (frame == 120) figure58 = FigureDrawn("FPS:58.8");
    });
    ASSERT_EQ(RunSceneTable(scenes), 0);
    ASSERT_EQ(pass, 130);

    for (int frame = 1; frame < 60; ++frame) {
        EXPECT_EQ(averages[frame], 0) << "frame " << frame;
        EXPECT_FALSE(Lit(corners[frame])) << "a figure before the 60th frame, at frame " << frame;
    }
    EXPECT_EQ(averages[60], 16);
    ASSERT_TRUE(Lit(figure62));
    EXPECT_EQ(corners[60], figure62);
    // The slower frames count only from the next refresh on.
    EXPECT_EQ(averages[119], 16);
    EXPECT_EQ(corners[119], figure62);
    EXPECT_EQ(averages[120], 17);
    EXPECT_EQ(corners[120], figure58);
    EXPECT_EQ(corners[130], figure58);
    EXPECT_NE(figure62, figure58);
}

TEST(FpsMeter, AverageDropsTheFraction) {
    // A ring of 59 frames of 16 ms and one of 75 ms sums to 1019: 16, not 17.
    ResetFpsMeter();
    for (int i = 0; i < 59; ++i) fpsFrameTimes[i] = 16;
    fpsFrameTimes[59] = 0;
    frameCounter = 59;
    ConfigureHeadlessKit();
    ASSERT_EQ(InitializeKit(), 0);
    fpsLastTime = GetTickMilliseconds(0);
    AdvanceVirtualClock(75);
    DrawFpsMeter();
    EXPECT_EQ(fpsFrameTimes[59], 75);
    EXPECT_EQ(fpsAverageMs, 16);
    ShutdownKit();
    ResetKitStartOptions();
    ResetFpsMeter();
}

}  // namespace
