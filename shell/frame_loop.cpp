// The game's own start-up and the frame loop: one scene per pass, then the
// input, the 16 ms pacing, the frame-rate figure and the flip.
#include "shell/frame_loop.h"

#include "platform/kit.h"
#include "shell/asset_slots.h"
#include "shell/fonts_colors.h"
#include "shell/fps_meter.h"
#include "shell/input.h"
#include "shell/trig_tables.h"

SceneId currentScene = SCENE_LOGO;
int lastFrameTime = 0;

namespace {

constexpr int FRAME_MILLISECONDS = 16;

// Sleeps what is left of 16 ms since the end of the previous pass's sleep, so
// the scene's work is part of the frame. The first pass has no sleep to
// measure from and never sleeps.
void PaceFrame(bool firstPass) {
    int elapsed = GetTickMilliseconds(0) - lastFrameTime;
    int wait = FRAME_MILLISECONDS - elapsed;
    if (!firstPass && wait > 0) SleepMilliseconds(wait);
    lastFrameTime = GetTickMilliseconds(0);
}

}  // namespace

void InitGame() {
    // A second start in one process (the tests make many) builds the tables
    // afresh rather than leaving the old ones behind.
    ReleaseTrigTables();
    sineTable = BuildSineTable();
    cosineTable = BuildCosineTable();
    CreateFonts();
    CreateColors();
    ClearInput();
    LoadGraphics();
    LoadSoundEffects();
    LoadVoices();
    currentScene = SCENE_LOGO;
}

void RunMainLoop(const SceneFunction scenes[SCENE_COUNT]) {
    fpsLastTime = GetTickMilliseconds(0);
    if (ProcessMessage() != 0) return;
    bool firstPass = true;
    for (;;) {
        // F12 ends the game whether just pressed or held.
        if (currentKeys[KEY_F12] != BUTTON_IDLE) break;
        if (currentScene < 0) break;
        // The stage load draws nothing: the frame of the pass before stays in
        // the back buffer and is the one presented after the load.
        if (currentScene != SCENE_STAGE_LOAD) ClearScreen();
        scenes[currentScene]();
        // The pass that chose the stage load presents nothing and reads no
        // input, so the press that chose it reaches the loading pass.
        if (currentScene != SCENE_STAGE_LOAD) {
            UpdateButtons();
            UpdateKeys();
            PaceFrame(firstPass);
            firstPass = false;
            DrawFpsMeter();
            ++frameCounter;
            FlipScreen();
        }
        if (ProcessMessage() != 0) break;
    }
}
