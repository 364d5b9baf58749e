// The program from the start-up question to shutdown.
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/shared_resources.h"

namespace {

// Everything that is zero (or first) at program start, so a second run in the
// same process starts as the first did.
void ResetProgramState() {
    ReleaseTrigTables();
    ResetFpsMeter();
    lastFrameTime = 0;
    currentScene = SCENE_LOGO;
    currentStage = 1;
    currentArea = 1;
}

}  // namespace

int RunProgram() {
    ResetProgramState();
    SetMainWindowCaption("Kelvara");
    SetMainWindowIconId(101);
    // Only a plain No gives a window; Yes, or a box that cannot be shown,
    // keeps the full screen the game recommends.
    int answer = AskYesNoQuestion(u"スクリーン設定（フルスクリーン推奨）", u"フルスクリーンモードで起動しますか？");
    if (answer == 0) ChangeWindowMode(1);
    SetScreenMode(640, 480, 16, 60);
    if (InitializeKit() == -1) return -1;
    SelectDrawTarget(TARGET_BACK_BUFFER);
    InitGame();
    RunMainLoop();
    ReleaseTrigTables();
    ShutdownKit();
    return 0;
}
