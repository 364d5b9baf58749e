// The manual through the real frame loop: page turns, the page marks,
// leaving with B or Esc, the music's volume, and what the pages draw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "screen_run.h"
#include "screens/manual.h"
#include "screens/title_menu.h"
#include "shell/asset_slots.h"
#include "shell/fonts_colors.h"
#include "shell/frame_loop.h"

namespace {

constexpr Rgba TITLE{60, 60, 120, 255};

void WriteManualMaterial(RunFolder& folder) {
    folder.WriteSolidPicture("material/graphic/title.png", 640, 480, TITLE);
    for (const char* name : {"page", "push2", "push3"})
        folder.WriteSound(std::string("Material/SE/") + name + ".wav", 100);
}

// What one frame left behind.
struct ManualFrame {
    int page = -1;
    int open = -1;
    int scene = -2;
    int volume = -1;
    bool pageSounded = false;   // SE_PAGE started in this frame
    bool leaveSounded = false;  // SE_PUSH3 started in this frame
};

// Runs the manual from its first frame; `capture` frames are kept as screens.
std::vector<ManualFrame> RunManual(const std::vector<Hold>& holds, int frames,
                                   std::vector<std::pair<int, Screen*>> capture = {}) {
    std::vector<ManualFrame> record(frames + 1);
    int lastPage = -1, lastLeave = -1;
    GameRun run;
    run.input = Holding(holds);
    run.presented = [&](int frame) {
        ManualFrame& f = record[frame];
        f.page = manualPage;
        f.open = manualOpen;
        f.scene = currentScene;
        f.volume = CurrentMusicVolume();
        // Each start goes to the next of the sound's three buffers.
        int page = LastSoundBufferStarted(soundHandles[SE_PAGE]);
        int leave = LastSoundBufferStarted(soundHandles[SE_PUSH3]);
        f.pageSounded = page != lastPage;
        f.leaveSounded = leave != lastLeave;
        lastPage = page;
        lastLeave = leave;
        for (auto& [at, screen] : capture)
            if (at == frame) *screen = CaptureScreen();
        return frame < frames;
    };
    RunFolder folder;
    WriteManualMaterial(folder);
    RunFromScene(run, SCENE_MANUAL);
    return record;
}

// Presses of one frame each at the given frames.
std::vector<Hold> Presses(int key, std::vector<int> frames) {
    std::vector<Hold> holds;
    for (int frame : frames) holds.push_back({key, frame, frame});
    return holds;
}

std::vector<Hold> Joined(std::vector<Hold> a, const std::vector<Hold>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct TurnCase {
    const char* name;
    std::vector<Hold> holds;
    struct After {
        int frame, page;
        bool sounded;
    };
    std::vector<After> after;
};

TEST(ManualTest, PagesTurnOnAFreshPressAndStopAtBothEnds) {
    const std::vector<int> sevenRights = {2, 4, 6, 8, 10, 12, 14};
    // clang-format off
    const TurnCase cases[] = {
        {"left on the cover", Presses(SCAN_LEFT, {2}), {{1, 0, false}, {2, 0, false}}},
        {"right to the last page, then once more",
         Presses(SCAN_RIGHT, {2, 4, 6, 8, 10, 12, 14, 16}),
         {{2, 1, true}, {3, 1, false}, {12, 6, true}, {14, 7, true}, {16, 7, false}}},
        {"left from the last page", Joined(Presses(SCAN_RIGHT, sevenRights), Presses(SCAN_LEFT, {16})),
         {{14, 7, true}, {16, 6, true}}},
        {"left and right together on the cover: only left counts",
         {{SCAN_LEFT, 2, 2}, {SCAN_RIGHT, 2, 2}},
         {{2, 0, false}}},
        {"left and right together on the second page: back",
         Joined(Presses(SCAN_RIGHT, {2}), {{SCAN_LEFT, 4, 4}, {SCAN_RIGHT, 4, 4}}),
         {{2, 1, true}, {4, 0, true}}},
        {"a held direction turns one page", {{SCAN_RIGHT, 2, 40}}, {{2, 1, true}, {3, 1, false}, {40, 1, false}}},
        {"the keypad turns too", Presses(SCAN_KEYPAD_6, {2, 4}), {{4, 2, true}}},
    };
    // clang-format on
    for (const TurnCase& c : cases) {
        std::vector<ManualFrame> record = RunManual(c.holds, 40);
        for (const auto& a : c.after) {
            EXPECT_EQ(record[a.frame].page, a.page) << c.name << ", frame " << a.frame;
            EXPECT_EQ(record[a.frame].pageSounded, a.sounded) << c.name << ", frame " << a.frame;
        }
        for (const ManualFrame& f : record) EXPECT_FALSE(f.leaveSounded) << c.name;
    }
}

bool Whitish(Rgba c) { return c.r > 200 && c.g > 200 && c.b > 200; }

// The white ink of a box of the screen, as a string of 0s and 1s.
std::string InkOf(const Screen& screen, int x1, int y1, int x2, int y2) {
    std::string ink;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x) ink += Whitish(screen.At(x, y)) ? '1' : '0';
    return ink;
}

// "PAGE n" as the small font draws it at the mark's place, on a cleared
// back buffer (after the frame is presented, before the next one clears it).
std::string PageMarkInk(int number) {
    ClearScreen();
    DrawFormattedTextWithFont(270, 430, colorWhite, fontSmall, "PAGE %d", number);
    return InkOf(CaptureScreen(), 260, 426, 420, 450);
}

// The cover has no "<<-" and the last page no "+>>"; the mark counts 1 to 8.
TEST(ManualTest, PageMarksOnTheCoverAndOnTheLastPage) {
    struct Mark {
        int frame, number;
        bool back, forward;
    };
    const Mark marks[] = {{1, 1, false, true}, {2, 2, true, true}, {14, 8, true, false}};
    std::vector<Screen> screens(std::size(marks));
    std::vector<std::string> expectedMark(std::size(marks));
    GameRun run;
    run.input = Holding(Presses(SCAN_RIGHT, {2, 4, 6, 8, 10, 12, 14}));
    run.presented = [&](int frame) {
        for (size_t i = 0; i < std::size(marks); ++i) {
            if (marks[i].frame != frame) continue;
            screens[i] = CaptureScreen();
            expectedMark[i] = PageMarkInk(marks[i].number);
        }
        return frame < 14;
    };
    RunFolder folder;
    WriteManualMaterial(folder);
    RunFromScene(run, SCENE_MANUAL);

    for (size_t i = 0; i < std::size(marks); ++i) {
        const Screen& s = screens[i];
        const Mark& m = marks[i];
        EXPECT_EQ(s.Count(10, 430, 40, 448, Whitish) > 20, m.back) << "PAGE " << m.number;
        EXPECT_EQ(s.Count(600, 430, 630, 448, Whitish) > 20, m.forward) << "PAGE " << m.number;
        EXPECT_EQ(s.Count(630, 426, 640, 450, Whitish), 0) << "PAGE " << m.number;  // "+>>" ends at 630
        EXPECT_EQ(InkOf(s, 260, 426, 420, 450), expectedMark[i]) << "PAGE " << m.number;
    }
}

struct LeaveCase {
    const char* name;
    int key;
};

// B or Esc in the frame of a turn: the turned page is drawn once, then the
// menu; the volume comes back; the next visit opens on the cover.
TEST(ManualTest, BOrEscLeavesAfterDrawingTheTurnedPage) {
    for (const LeaveCase& c : {LeaveCase{"B", SCAN_X}, LeaveCase{"Esc", SCAN_ESCAPE}}) {
        Screen leaving;
        // Right at 2, right and the key at 4; back in the menu, down at 6 and A at 8.
        std::vector<Hold> holds = {
            {SCAN_RIGHT, 2, 2}, {SCAN_RIGHT, 4, 4}, {c.key, 4, 4}, {SCAN_DOWN, 6, 6}, {SCAN_Z, 8, 8}};
        std::vector<ManualFrame> record = RunManual(holds, 10, {{4, &leaving}});

        for (int frame = 1; frame <= 3; ++frame) {
            EXPECT_EQ(record[frame].volume, 100) << c.name << ", frame " << frame;
            EXPECT_EQ(record[frame].open, 1) << c.name << ", frame " << frame;
            EXPECT_EQ(record[frame].scene, SCENE_MANUAL) << c.name << ", frame " << frame;
        }
        const ManualFrame& left = record[4];
        EXPECT_TRUE(left.pageSounded) << c.name;
        EXPECT_TRUE(left.leaveSounded) << c.name;
        EXPECT_EQ(left.scene, SCENE_TITLE_MENU) << c.name;
        EXPECT_EQ(left.page, 0) << c.name;
        EXPECT_EQ(left.open, 0) << c.name;
        EXPECT_EQ(left.volume, 255) << c.name;
        // The leaving frame shows the third page: its mark and its heading.
        EXPECT_GT(leaving.Count(260, 430, 330, 448, Whitish), 20) << c.name;
        EXPECT_GT(leaving.Count(10, 50, 200, 70, Whitish), 50) << c.name;

        EXPECT_EQ(record[8].scene, SCENE_MANUAL) << c.name;  // the menu's manual item
        EXPECT_EQ(record[9].page, 0) << c.name;
        EXPECT_EQ(record[9].open, 1) << c.name;
        EXPECT_EQ(record[9].volume, 100) << c.name;
        for (int frame : {5, 6, 7, 8}) EXPECT_EQ(record[frame].volume, 255) << c.name << ", frame " << frame;
    }
}

// What the pages draw: the dimmed title picture over a white box, the
// pictures opaque but for the arrow, the chart's arrows in white.
TEST(ManualTest, PagesDrawTheirPicturesAndArrows) {
    constexpr Rgba WEAPON{0, 200, 0, 0};  // see-through pixels: shown by an opaque draw
    constexpr Rgba ENEMY{0, 0, 255, 255};
    constexpr Rgba ARROW_BACK{255, 0, 0, 0};
    constexpr Rgba ARROW{255, 255, 0, 255};
    Screen cover, chart, weapons;
    GameRun run;
    run.input = Holding(Presses(SCAN_RIGHT, {2, 4, 6}));
    run.presented = [&](int frame) {
        if (frame == 1) cover = CaptureScreen();
        if (frame == 4) chart = CaptureScreen();
        if (frame == 6) weapons = CaptureScreen();
        return frame < 6;
    };
    RunFolder folder;
    WriteManualMaterial(folder);
    folder.WriteSolidPicture("material/graphic/item.png", 360, 40, WEAPON);
    folder.WriteSolidPicture("material/graphic/enemy00.png", 40, 40, ENEMY);
    folder.WritePicture("material/graphic/arrow.png", 40, 40,
                        [&](int x, int y) { return x >= 10 && x < 30 && y >= 10 && y < 30 ? ARROW : ARROW_BACK; });
    RunFromScene(run, SCENE_MANUAL);

    // The title picture at half brightness covers the white box.
    EXPECT_TRUE(cover.IsNear(600, 300, {30, 30, 60, 255}, 8));
    // The chart's arrows, in white below each step.
    for (int y : {145, 195, 245}) EXPECT_GT(chart.Count(20, y, 36, y + 16, Whitish), 10) << "arrow at " << y;
    EXPECT_EQ(chart.Count(40, 145, 100, 161, Whitish), 0);
    // The first weapon, the arrow and the slime on the fourth page.
    EXPECT_TRUE(weapons.IsNear(40, 220, WEAPON));
    EXPECT_TRUE(weapons.IsNear(85, 220, ARROW));
    EXPECT_TRUE(weapons.IsNear(67, 202, {30, 30, 60, 255}, 8));  // the arrow's background left out
    EXPECT_TRUE(weapons.IsNear(130, 220, ENEMY));
}

TEST(ManualTest, WithoutTheTitlePictureTheBoxIsWhite) {
    RunFolder folder;
    Screen cover = FirstFrameOf(SCENE_MANUAL);
    EXPECT_TRUE(cover.IsNear(600, 300, {255, 255, 255, 255}, 0));
    EXPECT_TRUE(cover.IsNear(5, 5 + 200, {255, 255, 255, 255}, 0));
}

}  // namespace
