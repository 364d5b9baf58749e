// The six stage scenes and the Esc step they share with the ending.
#pragma once

void SceneStageLoad();
void SceneStageIntro();
void ScenePlay();
void SceneSealBroken();
void SceneStageClear();
void SceneGameOver();
void ReturnToTitle();

// The title menu's entry from a stage: the Esc step without the key test,
// also taken when a stage cannot be loaded.
void EnterTitleMenu();

extern int sceneFrames;           // caption 0..180, seal flash 0..25
extern int stageClearBrightness;  // the fading world on the stage-clear screen
extern int stageClearX;           // the stage-clear picture sliding in to 80
