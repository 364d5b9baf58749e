// Every scene of the game by its number; the frame loop calls the entry of
// currentScene once per pass.
#include "game/scene_table.h"

#include "screens/ending.h"
#include "screens/logo_slide.h"
#include "screens/logo_zoom.h"
#include "screens/maker_logo.h"
#include "screens/manual.h"
#include "screens/title_menu.h"
#include "screens/title_shatter.h"
#include "stage/stage_load.h"
#include "stage/stage_scenes.h"

SceneFunction sceneTable[SCENE_COUNT] = {
    SceneLogo,          // SCENE_LOGO
    SceneTitleShatter,  // SCENE_TITLE_SHATTER
    SceneLogoSlide,     // SCENE_LOGO_SLIDE
    SceneLogoZoom,      // SCENE_LOGO_ZOOM
    SceneTitleMenu,     // SCENE_TITLE_MENU
    SceneManual,        // SCENE_MANUAL
    SceneStageLoad,     // SCENE_STAGE_LOAD
    SceneStageIntro,    // SCENE_STAGE_INTRO
    ScenePlay,          // SCENE_PLAY
    SceneSealBroken,    // SCENE_SEAL_BROKEN
    SceneStageClear,    // SCENE_STAGE_CLEAR
    SceneGameOver,      // SCENE_GAME_OVER
    SceneEnding,        // SCENE_ENDING
};
