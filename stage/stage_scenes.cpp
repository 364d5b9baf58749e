// Placeholder stage scenes until stage play is built.
#include "stage/stage_scenes.h"

#include "shell/frame_loop.h"

void SceneStageIntro() { currentScene = SCENE_PLAY; }
void ScenePlay() {}
void SceneSealBroken() { currentScene = SCENE_PLAY; }
void SceneStageClear() { currentScene = SCENE_STAGE_LOAD; }
void SceneGameOver() {}
void ReturnToTitle() { currentScene = SCENE_TITLE_MENU; }
