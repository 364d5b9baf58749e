#include <climits>
#include <cstring>

#include "shell/fonts_colors.h"
#include "stage_fixture.h"

using namespace stage_fixture;

namespace {

// Stands in for a rule of play inside the pass: swaps one entry of the
// behaviour table for the test's own and puts it back afterwards.
class BehaviorStandIn {
public:
    BehaviorStandIn(int kind, BehaviorFunction f) : kind_(kind), saved_(behaviorTable[kind]) {
        behaviorTable[kind] = f;
    }
    ~BehaviorStandIn() { behaviorTable[kind_] = saved_; }

private:
    int kind_;
    BehaviorFunction saved_;
};

int playerRuns = 0;
void CountPlayerRuns(GameObject*) { ++playerRuns; }
int sceneSelectedByRule = SCENE_PLAY;
void SelectScene(GameObject*) { currentScene = sceneSelectedByRule; }

// The white pixels of a caption on row band [225, 265): its left and right
// ends, or (INT_MAX, INT_MIN) when none is drawn.
struct Extent {
    int left = INT_MAX, right = INT_MIN;
    bool drawn() const { return left <= right; }
};
Extent CaptionExtent() {
    Extent e;
    for (int y = 225; y < 265; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (BackBufferPixel(x, y) != 0xFFFF) continue;
            e.left = std::min(e.left, x);
            e.right = std::max(e.right, x);
        }
    }
    return e;
}

class StageScenesTest : public StageSceneTest {
protected:
    void SetUp() override {
        StageSceneTest::SetUp();
        playerRuns = 0;
        LoadStage();
    }
    static bool IsFloor(int x, int y) { return Is(x, y, FLOOR_AREA[0]); }
    static void ExpectCentred(const Extent& e, const char* text) {
        ASSERT_TRUE(e.drawn()) << text;
        const int width = GetTextWidthWithFont(text, static_cast<int>(std::strlen(text)), fontLarge, 0);
        const int x = (640 - width) / 2;
        EXPECT_GE(e.left, x - 1) << text;
        EXPECT_LE(e.right, x + width) << text;
        EXPECT_NEAR(e.left, 639 - e.right, 4) << text;
    }
};

TEST_F(StageScenesTest, CaptionShowsIn180FramesCentredAndPlayBeginsWithThe181st) {
    ASSERT_EQ(currentScene, SCENE_STAGE_INTRO);
    // The width is taken from the format's first seven bytes, which in the
    // fixed-pitch face is the caption's own.
    EXPECT_EQ(GetTextWidthWithFont("STAGE%02d", 7, fontLarge, 0), GetTextWidthWithFont("STAGE01", 7, fontLarge, 0));
    for (int frame = 1; frame <= 180; ++frame) {
        RunFrame();
        ASSERT_EQ(currentScene, SCENE_STAGE_INTRO) << frame;
        ASSERT_TRUE(CaptionExtent().drawn()) << frame;
        if (frame == 1) ExpectCentred(CaptionExtent(), "STAGE01");
    }
    EXPECT_EQ(sceneFrames, 180);
    RunFrame();
    EXPECT_FALSE(CaptionExtent().drawn());
    EXPECT_EQ(currentScene, SCENE_PLAY);
    EXPECT_EQ(sceneFrames, 0);
    EXPECT_TRUE(Is(300, 220, PlayerCell(2)) || Is(300, 220, PlayerCell(3)));  // facing down, over the world

    currentStage = 12;
    currentScene = SCENE_STAGE_INTRO;
    RunFrame();
    ExpectCentred(CaptionExtent(), "STAGE12");
}

// A hit or the stairs in the caption's last frame keep their scene, so the
// game-over caption shows while the player flies off. The seal flash stands
// anyway, since breaking the seal restarts the count.
TEST_F(StageScenesTest, SceneSelectedByARuleInTheCaptionsLastFrameStands) {
    BehaviorStandIn rule(BEHAVE_PLAYER, SelectScene);
    for (int selected : {SCENE_GAME_OVER, SCENE_STAGE_CLEAR, SCENE_PLAY}) {
        sceneSelectedByRule = selected;
        currentScene = SCENE_STAGE_INTRO;
        sceneFrames = 180;
        RunFrame();
        EXPECT_EQ(currentScene, selected);
        EXPECT_EQ(sceneFrames, 0);
    }
}

TEST_F(StageScenesTest, SealFlashLasts26FramesWithItsHalfStrengthFrames) {
    currentScene = SCENE_SEAL_BROKEN;
    sceneFrames = 0;
    BehaviorStandIn counter(BEHAVE_PLAYER, CountPlayerRuns);
    for (int count = 0; count <= 25; ++count) {
        ASSERT_EQ(currentScene, SCENE_SEAL_BROKEN) << count;
        RunFrame();
        const bool half = count % 10 < 5 && count < 25;
        EXPECT_EQ(CurrentDrawState().blendMode, BLEND_ALPHA) << count;
        EXPECT_EQ(CurrentDrawState().blendStrength, half ? 128 : 255) << count;
        // The world is bleached in the half-strength frames, itself otherwise.
        EXPECT_EQ(IsFloor(20, 20), !half) << count;
    }
    EXPECT_EQ(currentScene, SCENE_PLAY);
    EXPECT_EQ(sceneFrames, 1);
    EXPECT_EQ(playerRuns, 26);  // the stage runs throughout
}

TEST_F(StageScenesTest, StageClearFadesAndSlidesInThenRestsOnBlack) {
    BehaviorStandIn counter(BEHAVE_PLAYER, CountPlayerRuns);
    currentScene = SCENE_STAGE_CLEAR;
    playerObject->animTick = 0;
    int framesToRest = 0, framesToDark = 0;
    for (int frame = 1; frame <= 36; ++frame) {
        RunFrame();
        if (framesToRest == 0 && stageClearX == 80) framesToRest = frame;
        if (framesToDark == 0 && stageClearBrightness == 0) framesToDark = frame;
        if (frame == 1) {
            // The world at 247 of 255 and the picture at full brightness.
            EXPECT_FALSE(IsFloor(20, 20));
            EXPECT_GT(BackBufferPixel(20, 20), 0);
            EXPECT_TRUE(Is(0, 200, STAGE_CLEAR_COLOR));
            EXPECT_FALSE(Is(20, 200, STAGE_CLEAR_COLOR));
        }
    }
    EXPECT_EQ(framesToRest, 28);
    EXPECT_EQ(framesToDark, 32);
    EXPECT_EQ(playerRuns, 0);  // the stage stands still
    // ... while its animations go on: 32 draws at period 12 toggle the frame
    // twice and leave six calls counted.
    EXPECT_EQ(playerObject->animTick, 6);
    EXPECT_EQ(CurrentDrawState().blendMode, BLEND_NONE);
    EXPECT_EQ(CurrentDrawState().brightnessRed, 255);
    EXPECT_EQ(BackBufferPixel(20, 20), 0);  // resting: the world is no longer drawn
    EXPECT_TRUE(Is(80, 180, STAGE_CLEAR_COLOR));
    EXPECT_FALSE(Is(79, 180, STAGE_CLEAR_COLOR));

    RunFrame(BUTTON_JUST_PRESSED);
    EXPECT_EQ(currentStage, 2);
    EXPECT_EQ(currentScene, SCENE_STAGE_LOAD);
    EXPECT_EQ(stageClearBrightness, 255);
    EXPECT_EQ(stageClearX, -640);

    // Later clears slide in from -640.
    currentScene = SCENE_STAGE_CLEAR;
    int frames = 0;
    while (stageClearX < 80 && frames < 100) {
        RunFrame();
        ++frames;
    }
    EXPECT_EQ(frames, 36);
}

TEST_F(StageScenesTest, ButtonADuringTheFadeGoesOnAndAfterStage12ToTheEnding) {
    currentScene = SCENE_STAGE_CLEAR;
    RunFrame();
    RunFrame(BUTTON_JUST_PRESSED);
    EXPECT_EQ(currentScene, SCENE_STAGE_LOAD);
    EXPECT_EQ(currentStage, 2);
    EXPECT_EQ(stageClearBrightness, 255);
    EXPECT_EQ(stageClearX, -640);

    currentStage = 12;
    currentScene = SCENE_STAGE_CLEAR;
    RunFrame(BUTTON_JUST_PRESSED);
    EXPECT_EQ(currentScene, SCENE_ENDING);
    EXPECT_EQ(currentStage, 13);
}

TEST_F(StageScenesTest, GameOverCaptionOverTheRunningStage) {
    BehaviorStandIn counter(BEHAVE_PLAYER, CountPlayerRuns);
    currentScene = SCENE_GAME_OVER;
    for (int frame = 0; frame < 3; ++frame) RunFrame();
    EXPECT_EQ(currentScene, SCENE_GAME_OVER);
    ExpectCentred(CaptionExtent(), "GAME OVER");
    EXPECT_TRUE(IsFloor(20, 20));
    EXPECT_EQ(playerRuns, 3);
}

struct EscapeCase {
    int area;
    const char* playing;
    const char* afterwards;
};

TEST_F(StageScenesTest, EscapeReturnsToTheTitleMenuWithTheAreaOneMusic) {
    const EscapeCase cases[] = {
        {1, "./Material/BGM/area2.mp3", "./Material/BGM/area2.mp3"},  // area 1: whatever plays goes on
        {2, "./Material/BGM/area2.mp3", "./Material/BGM/area1.mp3"},
        {3, "./Material/BGM/area3.mp3", "./Material/BGM/area1.mp3"},
    };
    for (const EscapeCase& c : cases) {
        for (int scene : {SCENE_STAGE_INTRO, SCENE_PLAY, SCENE_SEAL_BROKEN, SCENE_GAME_OVER}) {
            ASSERT_EQ(PlayMusicFile(c.playing, PLAY_LOOP), 0);
            SetBlendMode(BLEND_NONE, 255);
            currentArea = c.area;
            currentScene = scene;
            RunFrame(BUTTON_IDLE, BUTTON_HELD);  // only a fresh press counts
            EXPECT_EQ(currentScene, scene);
            RunFrame(BUTTON_IDLE, BUTTON_JUST_PRESSED);
            EXPECT_EQ(currentScene, SCENE_TITLE_MENU) << scene;
            EXPECT_STREQ(CurrentMusicPath(), c.afterwards) << c.area;
            EXPECT_EQ(CurrentDrawState().blendMode, BLEND_ALPHA);
            EXPECT_EQ(CurrentDrawState().blendStrength, 255);
            EXPECT_EQ(currentArea, c.area);
        }
    }
}

TEST_F(StageScenesTest, RetryAndEscapeInOneFrameRebuildTheStageAndStillLeave) {
    currentScene = SCENE_PLAY;
    playerObject->x += 123;
    playerObject->weaponCode = 1;
    RunFrame(BUTTON_JUST_PRESSED, BUTTON_JUST_PRESSED);
    EXPECT_EQ(currentScene, SCENE_TITLE_MENU);
    EXPECT_EQ(playerObject->x, 400);
    EXPECT_EQ(playerObject->weaponCode, -1);
}

TEST_F(StageScenesTest, StageClearHasNoRetryAndNoEscape) {
    currentScene = SCENE_STAGE_CLEAR;
    RunFrame(BUTTON_IDLE, BUTTON_JUST_PRESSED);
    EXPECT_EQ(currentScene, SCENE_STAGE_CLEAR);
}

}  // namespace
