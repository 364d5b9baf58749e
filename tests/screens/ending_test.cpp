// The ending through the real frame loop: its music on every visit, the
// credits centred in their bands, the banners and what they push down, and
// the two ways back to the title menu.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "screen_run.h"
#include "screens/ending.h"
#include "shell/asset_slots.h"
#include "shell/fonts_colors.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/input.h"

namespace {

const std::string ENDING_MUSIC = "./Material/BGM/ending.mp3";
const std::string AREA1_MUSIC = "./Material/BGM/area1.mp3";

void WriteEndingMaterial(RunFolder& folder) {
    for (const char* name : {"push1", "push2", "push3"})
        folder.WriteSound(std::string("Material/SE/") + name + ".wav", 100);
    folder.WriteSilentMp3("Material/BGM/ending.mp3", 3000);
    folder.WriteSilentMp3("Material/BGM/area1.mp3", 3000);
}

struct EndingFrame {
    int scene = -2;
    int area = -1;
    bool started = false;
    std::string music;
    int push2 = -1, push3 = -1;  // the buffer each sound last started on
    KitDrawState state{};
};

// As the stage-clear screen hands over after the twelfth stage: on a press of A.
void StageClearStandIn() {
    if (buttonA == BUTTON_JUST_PRESSED) currentScene = SCENE_ENDING;
}
// As a whole game from the title menu's start item to the ending.
void WholeGameStandIn() { currentScene = SCENE_ENDING; }

std::vector<EndingFrame> RunEnding(const std::vector<Hold>& holds, int frames, int firstScene = SCENE_ENDING) {
    std::vector<EndingFrame> record(frames + 1);
    GameRun run;
    run.input = Holding(holds);
    run.presented = [&](int frame) {
        EndingFrame& f = record[frame];
        f.scene = currentScene;
        f.area = currentArea;
        f.started = endingMusicStarted;
        f.music = CurrentMusicPath();
        f.push2 = LastSoundBufferStarted(soundHandles[SE_PUSH2]);
        f.push3 = LastSoundBufferStarted(soundHandles[SE_PUSH3]);
        f.state = CurrentDrawState();
        return frame < frames;
    };
    RunFolder folder;
    WriteEndingMaterial(folder);
    SceneFunction clear = screenScenes[SCENE_STAGE_CLEAR], load = screenScenes[SCENE_STAGE_LOAD];
    screenScenes[SCENE_STAGE_CLEAR] = StageClearStandIn;
    screenScenes[SCENE_STAGE_LOAD] = WholeGameStandIn;
    currentArea = 1;
    RunFromScene(run, firstScene);
    screenScenes[SCENE_STAGE_CLEAR] = clear;
    screenScenes[SCENE_STAGE_LOAD] = load;
    return record;
}

struct ExitCase {
    const char* name;
    std::vector<int> keys;  // pressed in frame 3
    bool push2, push3, alphaBlending;
};

TEST(EndingTest, AThenEscEachLeaveForTheTitleMenu) {
    const ExitCase cases[] = {
        {"A", {SCAN_Z}, true, false, false},
        {"Esc", {SCAN_ESCAPE}, false, true, true},
        {"A and Esc together: both, A first", {SCAN_Z, SCAN_ESCAPE}, true, true, true},
    };
    for (const ExitCase& c : cases) {
        std::vector<Hold> holds;
        for (int key : c.keys) holds.push_back({key, 3, 3});
        std::vector<EndingFrame> record = RunEnding(holds, 4);
        for (int frame : {1, 2}) {
            EXPECT_EQ(record[frame].scene, SCENE_ENDING) << c.name;
            EXPECT_EQ(record[frame].area, 3) << c.name;
            EXPECT_TRUE(record[frame].started) << c.name;
            EXPECT_EQ(record[frame].music, ENDING_MUSIC) << c.name;
        }
        const EndingFrame& left = record[3];
        EXPECT_EQ(left.scene, SCENE_TITLE_MENU) << c.name;
        EXPECT_FALSE(left.started) << c.name;
        EXPECT_EQ(left.music, AREA1_MUSIC) << c.name;
        EXPECT_EQ(left.area, 3) << c.name;  // until the menu's start item
        EXPECT_EQ(left.push2 >= 0, c.push2) << c.name;
        EXPECT_EQ(left.push3 >= 0, c.push3) << c.name;
        EXPECT_EQ(left.state.blendMode == BLEND_ALPHA && left.state.blendStrength == 255, c.alphaBlending) << c.name;
        EXPECT_EQ(left.state.brightnessRed, 255) << c.name;
    }
}

// A or Esc still held from the stage-clear screen does not leave; a new press does.
TEST(EndingTest, OnlyANewPressLeaves) {
    std::vector<EndingFrame> record =
        RunEnding({{SCAN_Z, 2, 30}, {SCAN_ESCAPE, 2, 30}, {SCAN_Z, 33, 33}}, 33, SCENE_STAGE_CLEAR);
    EXPECT_EQ(record[1].scene, SCENE_STAGE_CLEAR);
    EXPECT_EQ(record[2].scene, SCENE_ENDING);
    for (int frame = 3; frame <= 32; ++frame) EXPECT_EQ(record[frame].scene, SCENE_ENDING) << "frame " << frame;
    EXPECT_EQ(record[32].push2, -1);
    EXPECT_EQ(record[32].push3, -1);
    EXPECT_EQ(record[33].scene, SCENE_TITLE_MENU);
}

// Left either way, the next clear of the twelfth stage plays the ending's
// music again.
TEST(EndingTest, ASecondVisitStartsItsMusicAgain) {
    for (int key : {SCAN_Z, SCAN_ESCAPE}) {
        // Leave in frame 3; in the menu, A on the start item in frame 5.
        std::vector<EndingFrame> record = RunEnding({{key, 3, 3}, {SCAN_Z, 5, 5}}, 7);
        EXPECT_EQ(record[3].music, AREA1_MUSIC) << key;
        EXPECT_EQ(record[4].scene, SCENE_TITLE_MENU) << key;
        EXPECT_EQ(record[5].area, 1) << key;
        EXPECT_EQ(record[6].scene, SCENE_ENDING) << key;
        EXPECT_TRUE(record[6].started) << key;
        EXPECT_EQ(record[6].area, 3) << key;
        EXPECT_EQ(record[6].music, ENDING_MUSIC) << key;
    }
}

TEST(EndingTest, CentringRoundsTheHalfDown) {
    struct Case {
        int left, band, width, x;
    };
    // clang-format off
    const Case cases[] = {
        {0, 640, 100, 270},
        {320, 320, 101, 429},
        {0, 320, 320, 0},
        {0, 320, 401, -41},    // wider than its band: starts left of it
        {320, 320, 331, 314},  // and reaches into the other column
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(CentredInBand(c.left, c.band, c.width), c.x) << c.left << " " << c.band << " " << c.width;
}

bool Whitish(Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// With no pictures at all, every credit's ink lies in its centred span of
// its band, at its own rows.
TEST(EndingTest, CreditsAreCentredByTheirWidths) {
    Screen screen;
    std::vector<std::string> faults;
    GameRun run;
    run.presented = [&](int) {
        screen = CaptureScreen();
        for (const CreditColumn& column : creditColumns) {
            const int height = *column.font == fontLarge ? 30 : 16;
            const int bandRight = column.bandLeft + column.bandWidth;
            for (int i = 0; i < column.count; ++i) {
                const CreditItem& item = column.items[i];
                if (!item.text) continue;
                int width = GetTextWidthWithFont(item.text, static_cast<int>(std::strlen(item.text)), *column.font, 0);
                int x = column.bandLeft + (column.bandWidth - width) / 2;
                std::string name = "the credit at " + std::to_string(column.bandLeft) + ", " + std::to_string(item.y);
                if (width <= 0 || width > column.bandWidth)
                    faults.push_back(name + " is " + std::to_string(width) + " wide");
                int y1 = item.y + 1, y2 = item.y + height - 1;
                if (screen.Count(x, y1, x + width, y2, Whitish) < 10) faults.push_back(name + " is not drawn");
                if (screen.Count(column.bandLeft, y1, std::max(column.bandLeft, x - 1), y2, Whitish) +
                        screen.Count(std::min(bandRight, x + width + 1), y1, bandRight, y2, Whitish) >
                    0)
                    faults.push_back(name + " is off its centre");
            }
        }
        return false;
    };
    RunFolder folder;
    RunFromScene(run, SCENE_ENDING);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// The game's own credit texts stand at their places, byte for byte.
TEST(EndingTest, FixedCreditsAreTheGamesOwn) {
    struct Fixed {
        int column, y;
        const char* utf8;
    };
    const Fixed fixed[] = {
        {0, 30, "『Kelvara』"},
        {0, 60, "制作スタッフおよび素材情報"},
        {1, 110, "■ゲームデザイン■"},
        {1, 170, "■企画原案■"},
        {1, 230, "■プログラム■"},
        {1, 290, "■グラフィック■"},
        {1, 370, "■声■"},
        {2, 110, "■グラフィック素材■"},
        {2, 130, "Coralgate"},
        {2, 170, "■音楽素材■"},
        {2, 190, "PemoのMIDIページ"},
        {2, 230, "■効果音&声素材■"},
    };
    for (const Fixed& f : fixed) {
        const CreditColumn& column = creditColumns[f.column];
        std::optional<std::string> text;
        for (int i = 0; i < column.count; ++i)
            if (column.items[i].y == f.y && column.items[i].text) text = column.items[i].text;
        EXPECT_EQ(text, ToCp932(f.utf8)) << f.utf8;
    }
    const ImageHandle* banners[] = {&imgBanner1, &imgBanner2, &imgBanner3};
    const int bannerY[] = {150, 210, 270};
    for (int i = 0; i < 3; ++i) {
        const CreditItem& item = creditColumns[2].items[3 * i + 2];
        EXPECT_EQ(item.banner, banners[i]);
        EXPECT_EQ(item.y, bannerY[i]);
    }
}

struct BannerCase {
    const char* name;
    bool present[3];
    int expectedY[3];   // each banner's top, -1 when it is not drawn
    int soundHeadingY;  // "■効果音&声素材■"
};

// Each banner is centred by its width and pushes the lines below it down by
// its height; one that failed to load takes no room.
TEST(EndingTest, BannersPushTheLinesBelowThemDownByTheirHeights) {
    const Rgba colors[3] = {{200, 40, 40, 255}, {40, 200, 40, 255}, {40, 40, 200, 255}};
    const int widths[3] = {200, 181, 150};
    const int heights[3] = {40, 50, 30};
    const char* files[3] = {"coralgate_bunner009.jpg", "pemo.png", "bana00.png"};
    const BannerCase cases[] = {
        {"all three", {true, true, true}, {150, 250, 360}, 320},
        {"the first missing", {false, true, true}, {-1, 210, 320}, 280},
        {"the second missing", {true, false, true}, {150, -1, 310}, 270},
        {"none", {false, false, false}, {-1, -1, -1}, 230},
    };
    for (const BannerCase& c : cases) {
        RunFolder folder;
        for (int i = 0; i < 3; ++i)
            if (c.present[i])
                folder.WriteSolidPicture(std::string("material/graphic/") + files[i], widths[i], heights[i], colors[i]);
        Screen screen = FirstFrameOf(SCENE_ENDING);

        for (int i = 0; i < 3; ++i) {
            auto isBanner = [&](Rgba p) {
                return std::abs(p.r - colors[i].r) < 12 && std::abs(p.g - colors[i].g) < 12 &&
                       std::abs(p.b - colors[i].b) < 12;
            };
            int found = screen.Count(320, 0, 640, 480, isBanner);
            if (c.expectedY[i] < 0) {
                EXPECT_EQ(found, 0) << c.name << ", banner " << i;
                continue;
            }
            EXPECT_EQ(found, widths[i] * heights[i]) << c.name << ", banner " << i;
            int x = 320 + (320 - widths[i]) / 2;
            EXPECT_EQ(screen.Count(x, c.expectedY[i], x + widths[i], c.expectedY[i] + heights[i], isBanner), found)
                << c.name << ", banner " << i;
        }
        // The heading's ink begins in its own rows, and none in the gap above.
        int y = c.soundHeadingY;
        EXPECT_GT(screen.Count(320, y, 640, y + 16, Whitish), 20) << c.name;
        EXPECT_EQ(screen.Count(320, y - 3, 640, y, Whitish), 0) << c.name;
    }
}

}  // namespace
