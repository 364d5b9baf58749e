// The five scenes that show a loaded stage (the load itself is in
// stage_load.h).
#pragma once

void SceneStageIntro();
void ScenePlay();
void SceneSealBroken();
void SceneStageClear();
void SceneGameOver();

extern int sceneFrames;           // caption 0..180, seal flash 0..25
extern int stageClearBrightness;  // the fading world on the stage-clear screen
extern int stageClearX;           // the stage-clear picture sliding in to 80
