// Placeholder ending until it is built: straight back to the title menu.
#include "screens/ending.h"
#include "shell/frame_loop.h"

void SceneEnding() { currentScene = SCENE_TITLE_MENU; }
