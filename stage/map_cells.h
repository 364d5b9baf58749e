// Reading the two maps by cell for every rule of play. Rules probe one cell
// beyond a box, and a flying or gone object can be far outside the field:
// every cell outside the 64 x 64 maps reads as a wall of obstacle value 1.
#pragma once

#include "stage/stage_files.h"

inline bool CellInMap(int col, int row) { return col >= 0 && col < MAP_SIZE && row >= 0 && row < MAP_SIZE; }

// obstacleMap[row][col], or 1 outside the maps.
inline int ObstacleAt(int col, int row) { return CellInMap(col, row) ? obstacleMap[row][col] : 1; }

// tileMap[row][col], or TILE_WALL outside the maps.
inline int TileAt(int col, int row) { return CellInMap(col, row) ? tileMap[row][col] : TILE_WALL; }
