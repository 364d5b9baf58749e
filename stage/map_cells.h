// Reading the two maps by cell for every rule of play. Rules probe one cell
// beyond a box, and a flying or gone object can be far outside the field:
// every cell outside the 64 x 64 maps reads as a wall of obstacle value 1.
#pragma once

#include <cmath>

#include "stage/stage_files.h"

constexpr int CELL_PIXELS = 40;

inline bool CellInMap(int col, int row) { return col >= 0 && col < MAP_SIZE && row >= 0 && row < MAP_SIZE; }

// obstacleMap[row][col], or 1 outside the maps.
inline int ObstacleAt(int col, int row) { return CellInMap(col, row) ? obstacleMap[row][col] : 1; }

// tileMap[row][col], or TILE_WALL outside the maps.
inline int TileAt(int col, int row) { return CellInMap(col, row) ? tileMap[row][col] : TILE_WALL; }

// The cell holding a pixel coordinate, rounded down: the corner assist, the
// slippery floor and the enemies count cells so. (The wall collision rounds
// toward zero instead; the two differ only left of or above the field.)
inline int FloorCell(double v) { return static_cast<int>(std::floor(v / CELL_PIXELS)); }
