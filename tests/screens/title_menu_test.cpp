// The title menu through the real frame loop: the cursor and its hold-repeat,
// the highlight, the three choices and the game's own texts.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "screen_run.h"
#include "screens/title_menu.h"
#include "shell/asset_slots.h"
#include "shell/fonts_colors.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"

namespace {

// The cursor after each frame's scene, from the first menu frame on.
std::vector<int> CursorByFrame(const std::vector<Hold>& holds, int frames) {
    std::vector<int> cursor(frames + 1, -1);
    GameRun run;
    run.input = Holding(holds);
    run.presented = [&cursor, frames](int frame) {
        cursor[frame] = menuCursor;
        return frame < frames;
    };
    RunFolder folder;
    RunFromScene(run, SCENE_TITLE_MENU);
    return cursor;
}

struct CursorCase {
    const char* name;
    std::vector<Hold> holds;
    std::vector<std::pair<int, int>> cursorAfter;  // frame, cursor
};

TEST(TitleMenuTest, CursorMovesOnPressThenInTheThirtyFirstFrameThenEveryFourth) {
    // clang-format off
    const CursorCase cases[] = {
        {"up held from item 0",
         {{SCAN_UP, 2, 100}},
         {{1, 0}, {2, 2}, {31, 2}, {32, 1}, {35, 1}, {36, 0}, {39, 0}, {40, 2}, {44, 1}}},
        {"down held, on the keypad",
         {{SCAN_KEYPAD_2, 2, 100}},
         {{1, 0}, {2, 1}, {31, 1}, {32, 2}, {35, 2}, {36, 0}, {40, 1}}},
        {"two short presses move twice",
         {{SCAN_DOWN, 2, 3}, {SCAN_DOWN, 6, 6}},
         {{2, 1}, {5, 1}, {6, 2}, {60, 2}}},
        {"both held move nothing; releasing down lets up repeat at once",
         {{SCAN_UP, 2, 100}, {SCAN_DOWN, 2, 49}},
         {{2, 0}, {32, 0}, {49, 0}, {50, 2}, {53, 2}, {54, 1}, {58, 0}}},
        {"up joins a held down and lets go: down keeps its count",
         {{SCAN_DOWN, 2, 100}, {SCAN_UP, 10, 20}},
         {{2, 1}, {10, 1}, {21, 1}, {31, 1}, {32, 2}, {35, 2}, {36, 0}}},
    };
    // clang-format on
    for (const CursorCase& c : cases) {
        std::vector<int> cursor = CursorByFrame(c.holds, 100);
        for (auto [frame, expected] : c.cursorAfter)
            EXPECT_EQ(cursor[frame], expected) << c.name << ", frame " << frame;
    }
}

bool Reddish(Rgba c) { return c.r > 180 && c.g < 110 && c.b < 110; }
bool Whitish(Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }

TEST(TitleMenuTest, HighlightFollowsTheCursorFromTheNextFrame) {
    std::vector<Screen> screens(4);
    GameRun run;
    run.input = Holding({{SCAN_DOWN, 2, 2}});
    run.presented = [&screens](int frame) {
        screens[frame] = CaptureScreen();
        return frame < 3;
    };
    RunFolder folder;
    RunFromScene(run, SCENE_TITLE_MENU);

    // Items at y 340, 380 and 420, 30 pixels high.
    auto redIn = [](const Screen& s, int item) { return s.Count(0, 340 + 40 * item, 640, 370 + 40 * item, Reddish); };
    auto whiteIn = [](const Screen& s, int item) { return s.Count(0, 340 + 40 * item, 640, 370 + 40 * item, Whitish); };
    for (int frame : {2, 3}) {
        int selected = frame == 2 ? 0 : 1;  // frame 2 moves after drawing
        for (int item = 0; item < 3; ++item) {
            if (item == selected) {
                EXPECT_GT(redIn(screens[frame], item), 100) << "frame " << frame << " item " << item;
                EXPECT_EQ(whiteIn(screens[frame], item), 0) << "frame " << frame << " item " << item;
            } else {
                EXPECT_EQ(redIn(screens[frame], item), 0) << "frame " << frame << " item " << item;
                EXPECT_GT(whiteIn(screens[frame], item), 100) << "frame " << frame << " item " << item;
            }
        }
    }
}

// The visible characters of the three items are centred alike: padded to
// the same 14 bytes, they are equally wide in the fixed-pitch font.
TEST(TitleMenuTest, ItemsShareOneWidthAndAreCentred) {
    GameRun run;
    std::vector<int> widths;
    Screen screen;
    run.presented = [&](int) {
        for (const char* item : menuItems) widths.push_back(GetTextWidthWithFont(item, 14, fontLarge, 0));
        screen = CaptureScreen();
        return false;
    };
    RunFolder folder;
    RunFromScene(run, SCENE_TITLE_MENU);
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_GT(widths[0], 100);
    EXPECT_EQ(widths[1], widths[0]);
    EXPECT_EQ(widths[2], widths[0]);
    // Item 0's ink lies within its centred span.
    int left = (640 - widths[0]) / 2;
    auto lit = [](Rgba c) { return c.r > 60 || c.g > 60 || c.b > 60; };
    EXPECT_GT(screen.Count(left, 340, left + widths[0], 372, lit), 100);
    EXPECT_EQ(screen.Count(0, 340, left - 2, 372, lit), 0);
    EXPECT_EQ(screen.Count(left + widths[0] + 2, 340, 640, 372, lit), 0);
}

// Black help lines at y 448 and 464 over a white title picture, clear of the
// items' x span so that their outlines do not count.
TEST(TitleMenuTest, HelpLinesAreDrawnInBlackAtTheBottom) {
    RunFolder folder;
    folder.WriteSolidPicture("material/graphic/title.png", 640, 480, {255, 255, 255, 255});
    Screen screen = FirstFrameOf(SCENE_TITLE_MENU);
    auto dark = [](Rgba c) { return c.r < 60 && c.g < 60 && c.b < 60; };
    EXPECT_EQ(screen.Count(0, 430, 200, 448, dark), 0);
    EXPECT_GT(screen.Count(0, 448, 200, 464, dark), 100);
    EXPECT_GT(screen.Count(0, 464, 200, 480, dark), 100);
}

TEST(TitleMenuTest, TextsAreTheGamesOwnInCodePage932) {
    struct Text {
        const char* shown;
        const char* expected;
        size_t bytes;
    };
    const Text texts[] = {
        {menuItems[0], "ゲームスタート", 14},
        {menuItems[1], "  マニュアル  ", 14},
        {menuItems[2], " ゲームエンド ", 14},
        {menuHelpLines[0], "【Z】決定，やり直し【ESC】タイトルに戻る【↑↓←→】移動，", 58},
        {menuHelpLines[1], "カーソル移動【F12】強制終了《ジョイパッド対応》全12ステージアクションパズル", 75},
    };
    for (const Text& t : texts) {
        EXPECT_EQ(std::string(t.shown), ToCp932(t.expected)) << t.expected;
        EXPECT_EQ(std::strlen(t.shown), t.bytes) << t.expected;
    }
}

// What the stage load finds when the menu hands over to it; the stand-in load
// then ends the run.
int stageAtLoad = -1;
int areaAtLoad = -1;
int presentedAtLoad = -1;
void RecordStageLoad() {
    stageAtLoad = currentStage;
    areaAtLoad = currentArea;
    presentedAtLoad = PresentedFrameCount();
    currentScene = SCENE_QUIT;
}

struct Choice {
    const char* name;
    std::vector<Hold> holds;
    int sceneAfterChoice;
    int cursorAfter;
    int sound;         // the push sound the choice starts
    bool cursorMoved;  // and the select sound with it
};

TEST(TitleMenuTest, ButtonAActsOnTheCursorAsItStandsAfterTheMove) {
    const Choice choices[] = {
        {"start", {{SCAN_Z, 3, 3}}, SCENE_STAGE_LOAD, 0, SE_PUSH1, false},
        {"down and A together: the manual", {{SCAN_DOWN, 3, 3}, {SCAN_Z, 3, 3}}, SCENE_MANUAL, 1, SE_PUSH2, true},
        {"up and A together: the end", {{SCAN_UP, 3, 3}, {SCAN_Z, 3, 3}}, SCENE_QUIT, 2, SE_PUSH3, true},
    };
    const int menuSounds[] = {SE_PUSH1, SE_PUSH2, SE_PUSH3, SE_SELECT};
    SceneFunction realLoad = screenScenes[SCENE_STAGE_LOAD];
    screenScenes[SCENE_STAGE_LOAD] = RecordStageLoad;
    for (const Choice& c : choices) {
        stageAtLoad = areaAtLoad = -1;
        std::vector<int> scenes(10, -2);
        std::map<int, int> bufferStarted;  // by sound, as the last frame left it
        GameRun run;
        run.prepare = [] {
            currentStage = 7;  // as if a game had reached stage 7 before
            currentArea = 2;
        };
        run.input = Holding(c.holds);
        run.presented = [&](int frame) {
            scenes[frame] = currentScene;
            for (int sound : menuSounds) bufferStarted[sound] = LastSoundBufferStarted(soundHandles[sound]);
            return frame < 5;
        };
        RunFolder folder;
        for (const char* name : {"push1", "push2", "push3", "select"})
            folder.WriteSound(std::string("Material/SE/") + name + ".wav", 200);
        RunFromScene(run, SCENE_TITLE_MENU);
        for (int sound : {SE_PUSH1, SE_PUSH2, SE_PUSH3})
            EXPECT_EQ(bufferStarted[sound], sound == c.sound ? 0 : -1) << c.name << ", sound " << sound;
        EXPECT_EQ(bufferStarted[SE_SELECT], c.cursorMoved ? 0 : -1) << c.name;
        EXPECT_EQ(menuCursor, c.cursorAfter) << c.name;
        EXPECT_EQ(scenes[2], SCENE_TITLE_MENU) << c.name;
        if (c.sceneAfterChoice == SCENE_STAGE_LOAD) {
            EXPECT_EQ(stageAtLoad, 1) << c.name;
            EXPECT_EQ(presentedAtLoad, 2) << c.name;  // the choosing frame waits for the load
            EXPECT_EQ(areaAtLoad, 1) << c.name;
        } else {
            EXPECT_EQ(scenes[3], c.sceneAfterChoice) << c.name;
            EXPECT_EQ(stageAtLoad, -1) << c.name;
        }
    }
    screenScenes[SCENE_STAGE_LOAD] = realLoad;
}

TEST(TitleMenuTest, EndItemEndsTheProgramWithCodeZeroAfterItsFrame) {
    // The whole program: the 442 frames of the opening, then the menu.
    constexpr int FIRST_MENU_FRAME = 443;
    int lastPresented = 0;
    int sceneAtLast = -2;
    GameRun run;
    run.input = Holding(
        {{SCAN_UP, FIRST_MENU_FRAME + 1, FIRST_MENU_FRAME + 1}, {SCAN_Z, FIRST_MENU_FRAME + 3, FIRST_MENU_FRAME + 3}});
    run.presented = [&](int frame) {
        lastPresented = frame;
        sceneAtLast = currentScene;
        return frame < FIRST_MENU_FRAME + 50;  // a safety stop
    };
    RunFolder folder;
    EXPECT_EQ(RunWholeProgram(run), 0);
    EXPECT_EQ(lastPresented, FIRST_MENU_FRAME + 3);
    EXPECT_EQ(sceneAtLast, SCENE_QUIT);
}

}  // namespace
