// Arbitrary bytes as a stage's three files: the grid reader, the object file
// reader with its snapshot, and the path grid and a search built from what
// they read. Nothing here starts the kit.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_scratch.h"
#include "stage/path_search.h"
#include "stage/stage_files.h"

namespace {

// In the target's scratch folder, where Log.txt leads nowhere: the readers
// name every odd line there, and a long run must fill no disk.
constexpr const char* STAGE_PATH = "stage.txt";

// The stage file lasts one input: removed after every run.
struct RemovedAfterRun {
    ~RemovedAfterRun() { std::remove(STAGE_PATH); }
};

bool WriteStageFile(const uint8_t* data, size_t size) {
    FILE* file = std::fopen(STAGE_PATH, "wb");
    if (file == nullptr) return false;
    const bool whole = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && whole;
}

void CheckGrid(const int grid[MAP_SIZE][MAP_SIZE]) {
    for (int row = 0; row < MAP_SIZE; ++row) {
        for (int col = 0; col < MAP_SIZE; ++col) {
            if (grid[row][col] < 0 || grid[row][col] > 9) __builtin_trap();
        }
    }
}

// The list must be whole both ways and agree with the counts and references.
void CheckStage() {
    int count = 0;
    int enemies = 0;
    bool playerListed = playerObject == nullptr;
    const GameObject* before = nullptr;
    for (const GameObject* r = objectListHead; r != nullptr; r = r->next) {
        if (r->prev != before || ++count > stageObjectCount) __builtin_trap();
        if (r->kind >= ENEMY00 && r->kind <= ENEMY06) ++enemies;
        if (r == playerObject) playerListed = true;
        before = r;
    }
    if (objectListTail != before || count != stageObjectCount || enemies != enemiesLeft || !playerListed) {
        __builtin_trap();
    }
    if ((stageObjectCount > 0) != (playerObject != nullptr)) __builtin_trap();
    for (int i = 0; i < stageObjectCount; ++i) {
        if (retrySnapshot[i].prev != nullptr || retrySnapshot[i].next != nullptr) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzz_scratch::EnterScratchFolder(argc, argv, "stage_files");
    std::filesystem::create_symlink("/dev/null", "Log.txt");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const RemovedAfterRun removed;
    if (!WriteStageFile(data, size)) return 0;
    const char* path = STAGE_PATH;
    stageFileError.clear();
    ReadGridFile(tileMap, path);
    ReadGridFile(obstacleMap, path);
    CheckGrid(tileMap);
    CheckGrid(obstacleMap);
    BuildPathGrid();
    LoadObjectFile(path);
    LinkObjectsAndSnapshot();
    CheckStage();
    if (!stageFileError.empty() && playerObject != nullptr) __builtin_trap();

    // A chaser's search toward the player, with whatever cells the file gave.
    if (playerObject != nullptr) {
        const GameObject* chaser = objectListHead;
        const std::vector<TileCoord> path =
            FindPath(size % 2 == 1, chaser->tile.col, chaser->tile.row, playerObject->tile.col, playerObject->tile.row);
        for (const TileCoord& cell : path) {
            if (cell.col < 0 || cell.col >= MAP_SIZE || cell.row < 0 || cell.row >= MAP_SIZE) __builtin_trap();
        }
    }
    return 0;
}
