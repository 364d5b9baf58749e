// Two whole games in one process: the second starts as the first did, with
// the opening, the menu's cursor and the stage as at program start.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "game/program.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "shell/frame_loop.h"
#include "support/headless_kit.h"
#include "support/test_folder.h"

namespace {

constexpr int FIRST_MENU_FRAME = 443;

struct Frame {
    int scene;
    uint32_t screenHash;
    bool operator==(const Frame&) const = default;
};

uint32_t HashScreen() {
    const uint16_t* pixels = BackBufferPixels();
    uint32_t hash = 2166136261u;
    for (int i = 0; i < BACK_BUFFER_WIDTH * BACK_BUFFER_HEIGHT; ++i) hash = (hash ^ pixels[i]) * 16777619u;
    return hash;
}

// The opening, the start item, the first stage's caption and some play, Esc
// back to the menu, then the end item: the cursor is left on "end".
std::vector<Frame> PlayOneGame() {
    std::vector<Frame> frames;
    ConfigureHeadlessKit(FIRST_MENU_FRAME + 400, [&](int frame) {
        frames.push_back({currentScene, HashScreen()});
        switch (frame - FIRST_MENU_FRAME) {
        case 5: HoldKeys({SCAN_Z}); break;
        case 300: HoldKeys({SCAN_ESCAPE}); break;
        case 310: HoldKeys({SCAN_UP}); break;
        case 320: HoldKeys({SCAN_Z}); break;
        default: HoldKeys({}); break;
        }
    });
    EXPECT_EQ(RunProgram(), 0);
    ResetKitStartOptions();
    return frames;
}

TEST(ProgramReset, SecondGameInOneProcessPlaysAsTheFirst) {
    TestFolder folder("kelvara-program");
    folder.LinkShippedGame();
    std::vector<Frame> first = PlayOneGame();
    std::vector<Frame> second = PlayOneGame();

    // The first game went through a stage and ended on the menu's end item.
    bool played = false;
    for (const Frame& frame : first) played = played || frame.scene == SCENE_PLAY;
    EXPECT_TRUE(played);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.back().scene, SCENE_QUIT);
    EXPECT_LT(first.size(), static_cast<size_t>(FIRST_MENU_FRAME + 400));

    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        ASSERT_EQ(second[i].scene, first[i].scene) << "frame " << i + 1;
        ASSERT_EQ(second[i].screenHash, first[i].screenHash) << "frame " << i + 1;
    }
}

}  // namespace
