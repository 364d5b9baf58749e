#include "stage/stage_load.h"

#include <cstdio>
#include <string>

#include "shell/asset_slots.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/input.h"
#include "shell/return_to_title.h"
#include "stage/path_search.h"
#include "stage/stage_files.h"
#include "stage/stage_scenes.h"
#include "stage/world_drawing.h"

namespace {

constexpr const char* AREA_MUSIC[3] = {
    "./Material/BGM/area1.mp3",
    "./Material/BGM/area2.mp3",
    "./Material/BGM/area3.mp3",
};

void ReadObstacleMap() {
    char path[256];
    std::snprintf(path, sizeof path, "./data/map/JMapData%02d.txt", currentStage);
    ReadGridFile(obstacleMap, path);
}

// The background's reference follows the player, so the stage's first frame
// does not scroll it; the offsets themselves carry over.
void AnchorParallax() {
    if (playerObject == nullptr) return;
    parallaxPrevX = playerObject->x;
    parallaxPrevY = playerObject->y;
}

// No stage runs without its files and its player: tell the player and go
// back to the title menu. True when the stage was left.
bool LeaveBrokenStage() {
    if (stageFileError.empty() && playerObject != nullptr) return false;
    ShowErrorMessage("Kelvara", stageFileError.empty() ? "The stage has no player." : stageFileError.c_str());
    EnterTitleMenu();
    return true;
}

}  // namespace

void SceneStageLoad() {
    char path[256];
    stageFileError.clear();
    std::snprintf(path, sizeof path, "./data/map/MapData%02d.txt", currentStage);
    ReadGridFile(tileMap, path);
    ReadObstacleMap();
    BuildPathGrid();
    std::snprintf(path, sizeof path, "./data/object/ObjectData%02d.txt", currentStage);
    LoadObjectFile(path);
    LinkObjectsAndSnapshot();

    if (LeaveBrokenStage()) return;

    AnchorParallax();

    // Stages 5 and 9 open the next music area. The tune goes with the stage
    // and the area is only stepped, so the two agree when played in order.
    if (currentStage == 5 || currentStage == 9) {
        currentArea += 1;
        StopMusicPlayback();
        PlayMusicFile(AREA_MUSIC[currentStage == 5 ? 1 : 2], PLAY_LOOP);
    }

    tileImages[0] = imgFloor[AreaIndex()];
    tileImages[1] = imgWall[AreaIndex()];

    currentScene = SCENE_STAGE_INTRO;
    sceneFrames = 0;

    // Music that failed to start leaves silence; the area-1 tune fills it.
    if (IsMusicPlaying() == 0) {
        StopMusicPlayback();
        PlayMusicFile(AREA_MUSIC[0], PLAY_LOOP);
    }
}

void CheckRetry() {
    if (buttonA != BUTTON_JUST_PRESSED) return;
    PlaySoundHandle(soundHandles[SE_PUSH2], PLAY_BACKGROUND, 1);

    ReleaseObjectList();
    AbortObjectIteration();
    ClearStageReferences();

    // The objects stand again exactly as the stage was loaded.
    for (int i = 0; i < stageObjectCount; ++i) {
        GameObject* record = CopyObject(&retrySnapshot[i]);
        record->prev = objectListTail;
        record->next = nullptr;
        if (objectListTail != nullptr) {
            objectListTail->next = record;
        } else {
            objectListHead = record;
        }
        objectListTail = record;
        NoteStageReference(record);
    }

    AnchorParallax();
    SetBlendMode(BLEND_ALPHA, 255);
    currentScene = SCENE_STAGE_INTRO;
    sceneFrames = 0;

    // Opened doors, destroyed barricades and the broken seal block again. An
    // obstacle map gone since the load would open every wall instead.
    stageFileError.clear();
    ReadObstacleMap();
    BuildPathGrid();
    LeaveBrokenStage();
}
