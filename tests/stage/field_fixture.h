// A 64 x 64 field built in the test: both maps cleared to open floor, then
// the few cells a case needs set by (row, column).
#pragma once

#include <cstring>
#include <vector>

#include "stage/game_object.h"
#include "stage/stage_files.h"

struct CellAt {
    int row, col;
};

struct Field {
    Field() {
        std::memset(tileMap, 0, sizeof tileMap);
        std::memset(obstacleMap, 0, sizeof obstacleMap);
    }
    Field& Block(const std::vector<CellAt>& cells, int value = 1) {
        for (CellAt c : cells) obstacleMap[c.row][c.col] = value;
        return *this;
    }
    Field& Tiles(const std::vector<CellAt>& cells, int code) {
        for (CellAt c : cells) tileMap[c.row][c.col] = code;
        return *this;
    }
};

// The player's record as the stage load makes it, standing at (x, y).
inline GameObject PlayerAt(double x, double y) {
    GameObject p;
    p.kind = PLAYER;
    p.state = STATE_ACTIVE;
    p.behavior = BEHAVE_PLAYER;
    p.layer = LAYER_PLAYER;
    p.speed = 5;
    p.direction = DIR_NONE;
    p.prevDirection = DIR_NONE;
    p.weaponCode = -1;
    p.shoesCode = -1;
    p.x = p.prevX = x;
    p.y = p.prevY = y;
    return p;
}
