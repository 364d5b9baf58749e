// The path grid over the stage and the search that the chasing enemies plan
// their way with.
#pragma once

#include <vector>

#include "stage/game_object.h"

constexpr int PATH_GRID_SIDE = 64;
constexpr int PATH_NODE_COUNT = PATH_GRID_SIDE * PATH_GRID_SIDE;

// Neighbour slots, row by row around the cell: up-left, up, up-right, left,
// right, down-left, down, down-right.
constexpr int PATH_SLOT_COUNT = 8;

struct PathNode {
    PathNode* neighbors[PATH_SLOT_COUNT];  // null outside the grid, or once refused by an arrow
    int col;
    int row;
    double estimate;  // rank in the open list, lower taken first
    double steps;     // 0.1 per step from the start
    bool open;
    bool closed;
    double cost;       // obstacle value x 5
    double extraCost;  // 5 on slippery floor when the search avoids it
    int tileCode;
    PathNode* parent;
};

// 4096 nodes, row-major (node row * 64 + col); null before the first build.
extern PathNode* pathGrid;

// Replaces the grid from obstacleMap and tileMap.
void BuildPathGrid();
// The cells from the first step after the start to the goal, or empty when
// there is no grid, a coordinate is off the grid, start and goal are one cell,
// or the route found crosses a priced cell.
std::vector<TileCoord> FindPath(bool avoidSlippery, int startCol, int startRow, int goalCol, int goalRow);
