// The three files of a stage and the globals that reading them fills.
#pragma once

#include "stage/game_object.h"

constexpr int MAP_SIZE = 64;

enum TileCode : int {
    TILE_FLOOR = 0,
    TILE_WALL = 1,
    TILE_SEE_THROUGH = 2,
    TILE_SLIDE_RIGHT = 3,
    TILE_SLIDE_LEFT = 4,
    TILE_SLIDE_UP = 5,
    TILE_SLIDE_DOWN = 6,
};

extern int tileMap[MAP_SIZE][MAP_SIZE];      // [row][col]
extern int obstacleMap[MAP_SIZE][MAP_SIZE];  // [row][col]
extern int stageObjectCount;
extern int enemiesLeft;
extern GameObject* playerObject;
extern GameObject* sealedDoor;
extern GameObject* retrySnapshot;            // stageObjectCount records

void ReadGridFile(int grid[MAP_SIZE][MAP_SIZE], const char* path);
void LoadObjectFile(const char* path);
void LinkObjectsAndSnapshot();
