// Placeholder title menu until it is built.
#include "screens/screens.h"
#include "shell/frame_loop.h"

void SceneTitleMenu() { currentScene = SCENE_STAGE_LOAD; }
