// The six stage scenes and the Esc step they share with the ending.
#pragma once

void SceneStageLoad();
void SceneStageIntro();
void ScenePlay();
void SceneSealBroken();
void SceneStageClear();
void SceneGameOver();
void ReturnToTitle();
