// The shell's globals as at program start, so every run starts alike.
#include "shell/shell_reset.h"

#include "shell/fps_meter.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/input.h"

void ResetShellState() {
    currentScene = SCENE_LOGO;
    lastFrameTime = 0;
    currentStage = 1;
    currentArea = 1;
    ClearInput();
    ResetFpsMeter();
}
