// Placeholder manual until it is built: straight back to the title menu.
#include "screens/manual.h"
#include "shell/frame_loop.h"

void SceneManual() { currentScene = SCENE_TITLE_MENU; }
