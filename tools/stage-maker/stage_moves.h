// How the player and the walking enemies get about the drawn field: steps,
// slides along the arrows and warps. Shared by the design rules.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "stage_source.h"

using CellAt = std::pair<int, int>;  // column, row

bool IsArrow(int tile);
// The one-cell step of arrow `tile`.
void ArrowStep(int tile, int& dc, int& dr);
// "column,row", as the messages name a cell.
std::string Cell(int c, int r);
// Where a slide that starts on arrow cell (c, r) comes to rest, or false
// when it runs into a wall, back against itself or round in a circle.
bool SlideEnd(const StageSource& s, int c, int r, int& endC, int& endR);

// How someone moves over the field: the player takes warps and, with stone
// shoes on the stage, walks the arrows either way; an enemy walking the
// floor takes no warp and steps onto an arrow from any side but against it.
struct Mover {
    std::map<CellAt, CellAt> warps;
    std::set<CellAt> opened;  // blocking objects counted as opened
    bool shoes = false;
    bool enemy = false;
};

Mover PlayerMover(const StageSource& s, const std::set<char>& open);
// Where one move from (c, r) can take the mover.
void Moves(const StageSource& s, const Mover& m, int c, int r, std::vector<CellAt>& out);
std::set<CellAt> ReachFrom(const StageSource& s, const Mover& m, CellAt from);
// Cells the player can reach on foot, by warps and by arrows, from the
// player's cell; `open` lists blocking objects counted as opened.
std::set<CellAt> Reach(const StageSource& s, const std::set<char>& open);
