// The program's heartbeat: start-up, the frame loop and the scene table.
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
extern SceneFunction sceneTable[SCENE_COUNT];
extern SceneId currentScene;
extern int lastFrameTime;

// The program from the question box to shutdown; the process's exit code.
int RunProgram();
void InitGame();
void RunMainLoop();
