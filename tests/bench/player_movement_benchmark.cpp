// The player's whole frame at its busiest: pressing up-left along a wall at
// its left, so every frame reads the slippery floor's refusal and start
// cells, tries both realignment lanes, slides along the wall and runs the
// corner assist's turn and stop tests; and the free road's diagonal that the
// collision stops on the wall every frame.
#include <benchmark/benchmark.h>

#include <cstring>

#include "shell/input.h"
#include "stage/behaviors.h"
#include "stage/obstacle_collision.h"
#include "stage/stage_files.h"

namespace {

constexpr double A = 3.535533906865475;

// A wall down column 8 the whole height of the field.
void BuildWall() {
    std::memset(tileMap, 0, sizeof tileMap);
    std::memset(obstacleMap, 0, sizeof obstacleMap);
    for (int row = 0; row < MAP_SIZE; ++row) obstacleMap[row][8] = tileMap[row][8] = 1;
}

GameObject SlidingPlayer() {
    GameObject p;
    p.kind = PLAYER;
    p.state = STATE_ACTIVE;
    p.x = 360;
    p.y = 2400 - A;
    p.direction = p.prevDirection = DIR_UP_LEFT;
    p.blocked = 1;
    p.wallContact = CONTACT_SLIDE_UP;
    return p;
}

void BM_PlayerFrameSlidingAlongAWall(benchmark::State& state) {
    BuildWall();
    ClearInput();
    buttonUp = buttonLeft = BUTTON_HELD;
    GameObject p = SlidingPlayer();
    for (auto _ : state) {
        BehavePlayer(&p);
        // Back to the bottom of the wall before the top of the field.
        if (p.y < 80) p = SlidingPlayer();
        benchmark::DoNotOptimize(p.y);
    }
}
BENCHMARK(BM_PlayerFrameSlidingAlongAWall);

void BM_PlayerFrameWalkingDiagonallyIntoAWall(benchmark::State& state) {
    BuildWall();
    ClearInput();
    buttonUp = buttonLeft = BUTTON_HELD;
    GameObject p = SlidingPlayer();
    for (auto _ : state) {
        // Free again each frame: the table's diagonal, stopped by the wall.
        p.blocked = 0;
        p.x = 363.5;
        BehavePlayer(&p);
        if (p.y < 80) p.y = 2400 - A;
        benchmark::DoNotOptimize(p.x);
    }
}
BENCHMARK(BM_PlayerFrameWalkingDiagonallyIntoAWall);

}  // namespace

BENCHMARK_MAIN();
