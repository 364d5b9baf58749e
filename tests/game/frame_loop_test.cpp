// The frame loop run for real on the headless kit, with test scenes in the
// table: pacing, its three ends, the stage-load pass and a second start; and
// real starts on a display or a sound device that cannot open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/program.h"
#include "game/scene_table.h"
#include "shell/asset_slots.h"
#include "shell/fps_meter.h"
#include "shell/input.h"
#include "shell/trig_tables.h"
#include "support/headless_kit.h"

namespace {

TEST(FrameLoop, SleepsWhatIsLeftOf16MillisecondsSinceThePreviousSleep) {
    struct Pass {
        int workMs;
        int expectedSleepMs;
    };
    // The first pass has no sleep to measure from; later ones sleep 16 less
    // the work, never a negative amount.
    const std::vector<Pass> passes = {{0, 0}, {5, 11}, {20, 0}, {16, 0}, {0, 16}, {15, 1}, {17, 0}, {1, 15}};
    std::vector<int> sleptAfterFrame;
    SceneSwap swap(sceneTable);
    size_t pass = 0;
    swap.Set(SCENE_LOGO, [&] {
        AdvanceVirtualClock(passes[pass].workMs);
        if (++pass == passes.size()) currentScene = SCENE_QUIT;
    });
    ConfigureHeadlessKit(100, [&](int) { sleptAfterFrame.push_back(TotalSleptMilliseconds()); });
    ASSERT_EQ(RunProgram(), 0);
    ASSERT_EQ(sleptAfterFrame.size(), passes.size());
    for (size_t i = 0; i < passes.size(); ++i) {
        int slept = sleptAfterFrame[i] - (i ? sleptAfterFrame[i - 1] : 0);
        EXPECT_EQ(slept, passes[i].expectedSleepMs)
            << "pass " << i + 1 << " with " << passes[i].workMs << " ms of work";
    }
}

TEST(FrameLoop, EndsAfterThePassThatQuitsOrClosesTheWindow) {
    struct Case {
        const char* name;
        void (*endInPass3)();
    };
    const Case cases[] = {
        {"scene quit", [] { currentScene = SCENE_QUIT; }},
        {"window closed", [] { RequestWindowClose(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneSwap swap(sceneTable);
        int calls = 0;
        swap.Set(SCENE_LOGO, [&] {
            if (++calls == 3) c.endInPass3();
        });
        ConfigureHeadlessKit();
        ASSERT_EQ(RunProgram(), 0);
        EXPECT_EQ(calls, 3);
        // The ending pass still reads input, paces and is presented.
        EXPECT_EQ(frameCounter, 3);
        EXPECT_EQ(PresentedFrameCount(), 3);
    }
}

TEST(FrameLoop, WindowGoneBeforeTheLoopRunsNoPass) {
    SceneSwap swap(sceneTable);
    int calls = 0;
    swap.Set(SCENE_LOGO, [&] { ++calls; });
    ConfigureHeadlessKit();
    ASSERT_EQ(InitializeKit(), 0);
    InitGame();
    RequestWindowClose();
    RunMainLoop(sceneTable);
    ShutdownKit();
    EXPECT_EQ(calls, 0);
}

TEST(FrameLoop, F12DownOrHeldEndsTheGameBeforeTheNextScene) {
    struct Case {
        const char* name;
        int pressInPass;  // 0: already down when the game starts
        bool downBefore;  // F12 was down at the update before, so it reads held
        int expectedState;
    };
    const Case cases[] = {
        {"down at start", 0, false, BUTTON_JUST_PRESSED},
        {"pressed in pass 3", 3, false, BUTTON_JUST_PRESSED},
        {"held in pass 3", 3, true, BUTTON_HELD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneSwap swap(sceneTable);
        int calls = 0;
        swap.Set(SCENE_LOGO, [&] {
            if (++calls != c.pressInPass) return;
            HoldKeys({SCAN_F12});
            if (c.downBefore) previousKeys[KEY_F12] = BUTTON_HELD;
        });
        ConfigureHeadlessKit();
        if (c.pressInPass == 0) HoldKeys({SCAN_F12});
        ASSERT_EQ(RunProgram(), 0);
        EXPECT_EQ(calls, c.pressInPass ? c.pressInPass : 1);
        EXPECT_EQ(PresentedFrameCount(), calls);
        EXPECT_EQ(currentKeys[KEY_F12], c.expectedState);
    }
}

TEST(FrameLoop, StageLoadPassPresentsTheFrameOfThePassBefore) {
    SceneSwap swap(sceneTable);
    struct Seen {
        int frameCounter, buttonA, presented, slept;
        bool drawingKept;
    };
    std::vector<Seen> loads, intros;
    std::vector<bool> presentedWithDrawing;
    auto seen = [] {
        return Seen{frameCounter, buttonA, PresentedFrameCount(), TotalSleptMilliseconds(),
                    AnyPixelLit(100, 100, 200, 200)};
    };
    int menuCalls = 0;
    swap.Set(SCENE_LOGO, [&] {
        // Z has been down since the start: pass 2 reads it as just pressed,
        // draws its frame and chooses the stage.
        if (++menuCalls == 2) {
            DrawRectangle(100, 100, 200, 200, MakeColorValue(255, 255, 255), 1);
            currentScene = SCENE_STAGE_LOAD;
        }
    });
    swap.Set(SCENE_STAGE_LOAD, [&] {
        loads.push_back(seen());
        currentScene = SCENE_STAGE_INTRO;
    });
    swap.Set(SCENE_STAGE_INTRO, [&] {
        intros.push_back(seen());
        currentScene = SCENE_QUIT;
    });
    ConfigureHeadlessKit(100, [&](int) { presentedWithDrawing.push_back(AnyPixelLit(100, 100, 200, 200)); });
    HoldKeys({SCAN_Z});
    ASSERT_EQ(RunProgram(), 0);

    ASSERT_EQ(menuCalls, 2);
    ASSERT_EQ(loads.size(), 1u);
    ASSERT_EQ(intros.size(), 1u);
    // The choosing pass neither counted, presented nor read input.
    EXPECT_EQ(loads[0].frameCounter, 1);
    EXPECT_EQ(loads[0].presented, 1);
    EXPECT_EQ(loads[0].buttonA, BUTTON_JUST_PRESSED);
    EXPECT_TRUE(loads[0].drawingKept) << "the loading pass must not clear the back buffer";
    // Four passes, three frames: the menu frame of pass 2 shows at the end of the load.
    EXPECT_EQ(presentedWithDrawing, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(intros[0].frameCounter, 2);
    EXPECT_EQ(intros[0].buttonA, BUTTON_HELD);
}

TEST(FrameLoop, SecondRunStartsAsTheFirst) {
    SceneSwap swap(sceneTable);
    std::vector<int> firstPassFrameCounter, firstPassAverage, firstPassLastFrameTime;
    int calls = 0;
    swap.Set(SCENE_LOGO, [&] {
        if (calls++ == 0) {
            firstPassFrameCounter.push_back(frameCounter);
            firstPassAverage.push_back(fpsAverageMs);
            firstPassLastFrameTime.push_back(lastFrameTime);
            EXPECT_NE(sineTable, nullptr);
            EXPECT_NE(cosineTable, nullptr);
        }
        AdvanceVirtualClock(16);
        if (calls == 70) currentScene = SCENE_QUIT;
    });
    for (int run = 0; run < 2; ++run) {
        calls = 0;
        ConfigureHeadlessKit();
        ASSERT_EQ(RunProgram(), 0);
        EXPECT_EQ(fpsAverageMs, 16);
        EXPECT_EQ(sineTable, nullptr);
        EXPECT_EQ(cosineTable, nullptr);
    }
    EXPECT_EQ(firstPassFrameCounter, (std::vector<int>{0, 0}));
    EXPECT_EQ(firstPassAverage, (std::vector<int>{0, 0}));
    EXPECT_EQ(firstPassLastFrameTime, (std::vector<int>{0, 0}));
}

// An environment variable set for one test, and given back after.
class EnvironmentSwap {
public:
    EnvironmentSwap(const char* name, const char* value) : name_(name) {
        const char* saved = std::getenv(name);
        had_ = saved != nullptr;
        if (had_) saved_ = saved;
        setenv(name, value, 1);
    }
    ~EnvironmentSwap() {
        if (had_) setenv(name_, saved_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string saved_;
};

TEST(FrameLoop, KitThatCannotStartEndsTheProgramWithMinusOneBeforeAnyPass) {
    SceneSwap swap(sceneTable);
    int calls = 0;
    swap.Set(SCENE_LOGO, [&] { ++calls; });
    // A real start on a display driver that does not exist.
    EnvironmentSwap driver("SDL_VIDEODRIVER", "no-such-display");
    KitStartOptions options;
    options.questionAnswer = 0;
    ConfigureKitStart(options);
    int exitCode = RunProgram();
    EXPECT_EQ(exitCode, -1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(sineTable, nullptr) << "nothing of the game is made before the kit starts";
}

TEST(FrameLoop, ASoundDeviceThatCannotStartIsLoggedAndTheGamePlaysOnSilent) {
    // A real start (not headless, which picks its own drivers) on a sound
    // driver that does not exist, with the shipped sounds to load and play.
    EnvironmentSwap driver("SDL_AUDIODRIVER", "no-such-sound");
    std::filesystem::create_directory_symlink(std::filesystem::path(KELVARA_SOURCE_DIR) / "material", "material");
    SceneSwap swap(sceneTable);
    int calls = 0;
    int played = -1;
    swap.Set(SCENE_LOGO, [&] {
        if (++calls == 1) played = PlaySoundHandle(soundHandles[SE_PUSH1], PLAY_BACKGROUND, 1);
        if (calls == 30) currentScene = SCENE_QUIT;
    });
    KitStartOptions options;
    options.questionAnswer = 0;
    options.singleInstance = 0;
    options.virtualClock = true;
    options.scriptedInput = true;
    options.randomSeed = 1;
    ConfigureKitStart(options);
    const int exitCode = RunProgram();
    ResetKitStartOptions();
    std::filesystem::remove("material");

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(calls, 30) << "the game runs on";
    EXPECT_EQ(played, 0);
    std::vector<std::string> soundLines;
    std::ifstream log("Log.txt");
    for (std::string line; std::getline(log, line);)
        if (line.find("Sound") != std::string::npos || line.find("sound") != std::string::npos)
            soundLines.push_back(line);
    ASSERT_EQ(soundLines.size(), 1u) << ::testing::PrintToString(soundLines);
    EXPECT_EQ(soundLines[0].rfind("Sound could not be started", 0), 0u) << soundLines[0];
    EXPECT_NE(soundLines[0].find("no-such-sound"), std::string::npos) << "SDL's reason is named: " << soundLines[0];
}

}  // namespace
