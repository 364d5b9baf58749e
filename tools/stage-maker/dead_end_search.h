// The dead-end search: every way a player can come to stand in a stage with
// the clear out of reach for good, while nothing on the screen says so.
//
// It plays the stage over abstract states, not frames: the room the player
// stands in (the cells that it can walk to and come back from), what it
// holds, which enemies still stand and which single-use things are left.
// Enemies roam their own rooms and are met wherever those touch the
// player's; the chaser and the homer come to the player. Hits are not played:
// a hit shows itself, and a retry starts afresh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage_source.h"

// A moment of a stage, abstracted. Bits are the places of the stage's
// objects in `StageSource::objects`, so a stage holds at most 64 objects.
struct PlayState {
    int cell = 0;             // the player's cell, row * 64 + column
    int weapon = -1;          // the enemy kind (0 to 6) the held weapon beats, -1 for none
    bool key = false;         // a key in hand
    bool shoes = false;       // stone shoes on
    bool hiddenWarp = false;  // stage 12's shortcut open
    uint64_t standing = 0;    // enemies still active
    uint64_t lying = 0;       // weapons and shoes still on the floor
    uint64_t opened = 0;      // locked doors opened and barricades broken

    bool operator==(const PlayState&) const = default;
};

// Why a dead end cannot be won, in the terms a `wrong` section's expect uses.
struct DeadEndWhy {
    std::string loss;    // "unbeatable", "no-shoes" or "stranded"
    int enemyKind = -1;  // unbeatable: the kind with more enemies standing than weapons left
};

struct DeadEnd {
    PlayState state;
    DeadEndWhy why;
    std::string held;               // what the player holds, in words
    std::string move;               // the move that led there from a state that could still win
    std::vector<std::string> path;  // the moves from the start to that state
};

struct DeadEndReport {
    std::vector<DeadEnd> deadEnds;  // one per losing move, from states that could still win
    int states = 0;                 // abstract states searched
    bool clearable = false;         // the start can reach the clear at all
    bool incomplete = false;        // the search gave up, with too many states
};

// The start of the stage: everything standing, lying and shut.
PlayState StartState(const StageSource& stage);
// Every losing move reachable from `from` (the start by default).
DeadEndReport SearchDeadEnds(const StageSource& stage);
DeadEndReport SearchDeadEndsFrom(const StageSource& stage, const PlayState& from);
// Why a state that cannot win cannot.
DeadEndWhy ExplainDeadEnd(const StageSource& stage, const PlayState& state);
// Whether the player of `state` can walk to `cell` (row * 64 + column).
bool CanWalkTo(const StageSource& stage, const PlayState& state, int cell);
// The design rule: every losing move is one that a `wrong` section plays
// into and names; a fault says where, with what in hand and after which move.
std::vector<std::string> CheckDeadEnds(const StageSource& stage);
// Whether the wrong move's expect names this dead end.
bool ExpectNames(const StageSource& stage, const WrongMove& move, const PlayState& state, const DeadEndWhy& why);
