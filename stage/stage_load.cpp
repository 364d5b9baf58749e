// Placeholder stage load until stage play is built.
#include "shell/frame_loop.h"
#include "stage/stage_scenes.h"

void SceneStageLoad() { currentScene = SCENE_STAGE_INTRO; }
