// The path grid over the stage and the search that the chasing enemies plan
// their way with.
#pragma once

#include <vector>

#include "stage/game_object.h"

void BuildPathGrid();
std::vector<TileCoord> FindPath(bool avoidSlippery, int startCol, int startRow, int goalCol, int goalRow);
