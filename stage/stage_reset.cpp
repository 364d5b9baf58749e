// Stage play's globals as at program start, so every run starts alike (the
// first stage clear of a run slides in from its own start, for one).
#include "stage/stage_reset.h"

#include "stage/game_object.h"
#include "stage/path_search.h"
#include "stage/stage_files.h"
#include "stage/stage_scenes.h"
#include "stage/world_drawing.h"

void ResetStageState() {
    ReleaseObjectList();
    AbortObjectIteration();
    ClearStageReferences();
    lastPath.clear();
    stageObjectCount = 0;
    delete[] retrySnapshot;
    retrySnapshot = nullptr;
    stageFileError.clear();
    for (int row = 0; row < MAP_SIZE; ++row) {
        for (int col = 0; col < MAP_SIZE; ++col) {
            tileMap[row][col] = 0;
            obstacleMap[row][col] = 0;
        }
    }
    delete[] pathGrid;
    pathGrid = nullptr;

    sceneFrames = 0;
    stageClearBrightness = 255;
    stageClearX = -480;

    parallaxPrevX = 0;
    parallaxPrevY = 0;
    parallaxOffsetX = 0;
    parallaxOffsetY = 0;
    parallaxFrame = 0;
    parallaxTick = 0;
}
