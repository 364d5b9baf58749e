// The screens around the stages.
#pragma once

void SceneLogo();
void SceneTitleShatter();
void SceneLogoSlide();
void SceneLogoZoom();
void SceneTitleMenu();
void SceneManual();
void SceneEnding();
