// The program from the start-up question to shutdown.
#include "game/program.h"

#include "game/scene_table.h"
#include "platform/kit.h"
#include "screens/screen_texts.h"
#include "screens/screens_reset.h"
#include "shell/frame_loop.h"
#include "shell/shell_reset.h"
#include "shell/trig_tables.h"
#include "stage/stage_reset.h"

void ResetProgramState() {
    // Tables a run before left behind; the start-up makes them again.
    ReleaseTrigTables();
    ResetShellState();
    ResetStageState();
    ResetScreensState();
}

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
    PrepareScreenTexts();
    RunMainLoop(sceneTable);
    ReleaseTrigTables();
    ShutdownKit();
    return 0;
}
