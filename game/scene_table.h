// Every scene of the game by its number, the one table the frame loop runs.
#pragma once

#include "shell/frame_loop.h"

extern SceneFunction sceneTable[SCENE_COUNT];
