// The program's heartbeat: the game's start-up and the frame loop over a
// table of scenes.
#pragma once

using SceneId = int;
constexpr SceneId SCENE_QUIT = -1;
constexpr SceneId SCENE_LOGO = 0;
constexpr SceneId SCENE_TITLE_SHATTER = 1;
constexpr SceneId SCENE_LOGO_SLIDE = 2;
constexpr SceneId SCENE_LOGO_ZOOM = 3;
constexpr SceneId SCENE_TITLE_MENU = 4;
constexpr SceneId SCENE_MANUAL = 5;
constexpr SceneId SCENE_STAGE_LOAD = 6;
constexpr SceneId SCENE_STAGE_INTRO = 7;
constexpr SceneId SCENE_PLAY = 8;
constexpr SceneId SCENE_SEAL_BROKEN = 9;
constexpr SceneId SCENE_STAGE_CLEAR = 10;
constexpr SceneId SCENE_GAME_OVER = 11;
constexpr SceneId SCENE_ENDING = 12;
constexpr int SCENE_COUNT = 13;

using SceneFunction = void (*)();
extern SceneId currentScene;
extern int lastFrameTime;

void InitGame();
// Runs scenes[currentScene] once a pass until the game ends.
void RunMainLoop(const SceneFunction scenes[SCENE_COUNT]);
