// The chasers' path search on a full 64 x 64 stage with walls: once for a goal
// it reaches, once for a goal walled in behind arrows, which makes the search
// expand the whole grid before it gives up.
#include <benchmark/benchmark.h>

#include <cstring>

#include "stage/path_search.h"
#include "stage/stage_files.h"

namespace {

// A border wall and short wall pieces across the field, short enough that
// going round them is cheaper than crossing them.
void BuildWalledStage() {
    std::memset(tileMap, 0, sizeof tileMap);
    std::memset(obstacleMap, 0, sizeof obstacleMap);
    for (int i = 0; i < MAP_SIZE; ++i) {
        obstacleMap[0][i] = obstacleMap[MAP_SIZE - 1][i] = 1;
        obstacleMap[i][0] = obstacleMap[i][MAP_SIZE - 1] = 1;
    }
    for (int col = 6; col < MAP_SIZE - 4; col += 7) {
        for (int top = 2 + (col % 3) * 2; top < MAP_SIZE - 6; top += 10) {
            for (int row = top; row < top + 5; ++row) obstacleMap[row][col] = 1;
        }
    }
}

// The goal's block, ringed by arrows that all point away from it and, inside
// them, by cells of the highest obstacle value.
void WallOffGoal(int goalCol, int goalRow) {
    for (int row = goalRow - 2; row <= goalRow + 2; ++row) {
        for (int col = goalCol - 2; col <= goalCol + 2; ++col) {
            const int dc = col - goalCol;
            const int dr = row - goalRow;
            if (dc == -2) tileMap[row][col] = TILE_SLIDE_LEFT;
            if (dc == 2) tileMap[row][col] = TILE_SLIDE_RIGHT;
            if (dr == -2) tileMap[row][col] = TILE_SLIDE_UP;
            if (dr == 2) tileMap[row][col] = TILE_SLIDE_DOWN;
            if (dc >= -1 && dc <= 1 && dr >= -1 && dr <= 1 && (dc != 0 || dr != 0)) obstacleMap[row][col] = 9;
            if (dc == 0 && dr == 0) obstacleMap[row][col] = 0;
        }
    }
}

int ExpandedNodes() {
    int closed = 0;
    for (int i = 0; i < PATH_NODE_COUNT; ++i) closed += pathGrid[i].closed ? 1 : 0;
    return closed;
}

void BM_FindPathReachable(benchmark::State& state) {
    BuildWalledStage();
    BuildPathGrid();
    size_t length = 0;
    for (auto _ : state) {
        std::vector<TileCoord> path = FindPath(false, 2, 2, 60, 59);
        length = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    if (length == 0) state.SkipWithError("the goal should be reachable");
    state.counters["path"] = static_cast<double>(length);
    state.counters["expanded"] = ExpandedNodes();
}
BENCHMARK(BM_FindPathReachable)->Unit(benchmark::kMicrosecond);

void BM_FindPathWalledOff(benchmark::State& state) {
    BuildWalledStage();
    WallOffGoal(58, 55);
    BuildPathGrid();
    size_t length = 1;
    for (auto _ : state) {
        std::vector<TileCoord> path = FindPath(true, 2, 2, 58, 55);
        length = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    if (length != 0) state.SkipWithError("the goal should be out of reach");
    state.counters["expanded"] = ExpandedNodes();
}
BENCHMARK(BM_FindPathWalledOff)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
