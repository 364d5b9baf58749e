#include "stage/stage_scenes.h"

#include "shell/asset_slots.h"
#include "shell/fonts_colors.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/input.h"
#include "shell/return_to_title.h"
#include "stage/game_object.h"
#include "stage/stage_load.h"
#include "stage/world_drawing.h"

int sceneFrames = 0;
int stageClearBrightness = 255;
// The first clear of a run slides in from -480 (28 frames), later ones from
// -640 (36 frames).
int stageClearX = -480;

namespace {

constexpr int CAPTION_FRAMES = 180;
constexpr int CAPTION_Y = 225;
constexpr int STAGE_CLEAR_Y = 180;
constexpr int STAGE_CLEAR_REST_X = 80;
constexpr const char* CAPTION_FORMAT = "STAGE%02d";
constexpr const char* GAME_OVER_TEXT = "GAME OVER";

// Draws every object and, unless the stage stands still, runs it. A step
// that removes the object it works on nulls the cursor, which ends the pass.
void PassOverObjects(GameObject*& cursor, bool runBehaviors) {
    cursor = objectListHead;
    while (cursor != nullptr) {
        drawKindTable[cursor->drawKind](cursor);
        if (cursor == nullptr) return;
        if (runBehaviors) {
            behaviorTable[cursor->behavior](cursor);
            if (cursor == nullptr) return;
        }
        cursor = cursor->next;
    }
}

int CentredX(const char* text, int byteCount) {
    const int width = GetTextWidthWithFont(text, byteCount, fontLarge, 0);
    const int room = 640 - width;
    return room >= 0 ? room / 2 : (room - 1) / 2;  // rounded down
}

// The end of every running stage frame: the retry first, then Esc, so both
// in one frame rebuild the stage and still leave for the title menu.
void EndStageFrame() {
    CheckRetry();
    ReturnToTitle();
}

}  // namespace

void SceneStageIntro() {
    // The width of the format's first seven bytes equals the caption's in
    // the fixed-pitch face.
    const int x = CentredX(CAPTION_FORMAT, 7);
    DrawWorld();
    PassOverObjects(introCursor, true);
    if (sceneFrames >= CAPTION_FRAMES) {
        // A stage clear or game over selected in this very frame stands;
        // otherwise a hit here would leave the player flying off uncaptioned.
        if (currentScene == SCENE_STAGE_INTRO) currentScene = SCENE_PLAY;
        sceneFrames = 0;
    } else {
        DrawFormattedTextWithFont(x, CAPTION_Y, colorWhite, fontLarge, CAPTION_FORMAT, currentStage);
        sceneFrames += 1;
    }
    EndStageFrame();
}

void ScenePlay() {
    DrawWorld();
    PassOverObjects(playCursor, true);
    EndStageFrame();
}

void SceneSealBroken() {
    // The white comes first, under the blend the previous frame left, so the
    // half-strength frames bleach the world drawn over it.
    DrawRectangle(0, 0, 640, 480, colorWhite, 1);
    switch (sceneFrames) {
    case 0:
    case 10:
    case 20: SetBlendMode(BLEND_ALPHA, 128); break;
    case 5:
    case 15: SetBlendMode(BLEND_ALPHA, 255); break;
    case 25:
        SetBlendMode(BLEND_ALPHA, 255);
        sceneFrames = 0;
        currentScene = SCENE_PLAY;
        break;
    default: break;
    }
    sceneFrames += 1;
    DrawWorld();
    PassOverObjects(flashCursor, true);
    EndStageFrame();
}

void SceneStageClear() {
    if (stageClearBrightness > 0 || stageClearX < STAGE_CLEAR_REST_X) {
        stageClearBrightness -= 8;
        if (stageClearBrightness < 0) stageClearBrightness = 0;
        SetDrawBrightness(stageClearBrightness, stageClearBrightness, stageClearBrightness);
        SetBlendMode(BLEND_NONE, 255);
        // The stage stands still while it fades; only its animations go on.
        DrawWorld();
        PassOverObjects(playCursor, false);
        stageClearX += 20;
        if (stageClearX > STAGE_CLEAR_REST_X) stageClearX = STAGE_CLEAR_REST_X;
        SetDrawBrightness(255, 255, 255);
        DrawImage(stageClearX, STAGE_CLEAR_Y, imgStageClear, 1);
    } else {
        SetDrawBrightness(255, 255, 255);
        DrawImage(STAGE_CLEAR_REST_X, STAGE_CLEAR_Y, imgStageClear, 1);
    }

    if (buttonA == BUTTON_JUST_PRESSED) {
        PlaySoundHandle(soundHandles[SE_PUSH2], PLAY_BACKGROUND, 1);
        currentStage += 1;
        stageClearBrightness = 255;
        stageClearX = -640;
        currentScene = currentStage > 12 ? SCENE_ENDING : SCENE_STAGE_LOAD;
    }
}

void SceneGameOver() {
    const int x = CentredX(GAME_OVER_TEXT, 9);
    DrawWorld();
    PassOverObjects(gameOverCursor, true);
    DrawTextWithFont(x, CAPTION_Y, GAME_OVER_TEXT, colorWhite, fontLarge, 0, 0);
    EndStageFrame();
}
