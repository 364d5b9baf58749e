// Placeholder opening until the title sequence is built.
#include "screens/screens.h"
#include "shell/frame_loop.h"

void SceneLogo() { currentScene = SCENE_TITLE_SHATTER; }
void SceneTitleShatter() { currentScene = SCENE_LOGO_SLIDE; }
void SceneLogoSlide() { currentScene = SCENE_LOGO_ZOOM; }
void SceneLogoZoom() { currentScene = SCENE_TITLE_MENU; }
