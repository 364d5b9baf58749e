// The dead-end search: every way a player can come to stand in a stage with
// the clear out of reach for good, while nothing on the screen says so.
//
// It plays the stage over abstract states, not frames: the room the player
// stands in (the cells that it can walk to and come back from), what it
// holds, which enemies still stand and which single-use things are left.
// Hits are not played: a hit shows itself, and a retry starts afresh.
//
// Where the game is random it takes what is worse for the player: a wanderer
// or a bouncer is met only where the player can walk into the cells it
// roams, never because it happens to come. Where the game follows the
// player it follows as the game does: a chaser or a homer moves only while
// the player is within its sense radius, so it waits where it stands until
// the player comes that near, comes along a one-way road only where it can
// follow (the homer through walls within its sense radius, the chaser on its
// own feet and over the arrows), and otherwise stays where it was left.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "stage_source.h"

// The chasers and homers of a stage whose whereabouts the search follows.
constexpr int MAX_FOLLOWERS = 8;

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
    // Each chaser and homer, in the order of the objects: -1 while it waits
    // where it stood at the start, else a cell of the room it was left in.
    std::array<int16_t, MAX_FOLLOWERS> place{-1, -1, -1, -1, -1, -1, -1, -1};

    bool operator==(const PlayState&) const = default;
};

// The cells (column, row) a patrol, object `object` of the stage, comes back
// to for ever as the game walks it with every door and barricade open: where
// it can be left for good.
std::vector<std::pair<int, int>> PatrolKeepsTo(const StageSource& stage, int object);
// The chasers and homers of a stage, in the order `PlayState::place` keeps them.
std::vector<int> Followers(const StageSource& stage);

// What a move is and where it is made: the object it takes, opens, beats or
// spends the mirror on, the patch of arrows walked in stone shoes (its lowest
// cell), or the room a one-way road leads into (a cell of it).
enum class MoveKind { ONE_WAY, TAKE, SHOE_WALK, OPEN, BEAT, BREAK, SEND_BACK, SPEND };
struct MovePlace {
    MoveKind kind = MoveKind::ONE_WAY;
    int place = -1;
    int item = -1;  // one way: an item the hands took in passing on the way
};

// Why a dead end cannot be won, in the terms a `wrong` section's expect uses,
// named by what shuts the way: more enemies of a kind than weapons left for
// them; else the stone shoes, when giving them back would open it again;
// else the player is stranded.
struct DeadEndWhy {
    std::string loss;    // "unbeatable", "no-shoes" or "stranded"
    int enemyKind = -1;  // unbeatable: the kind with more enemies standing than weapons left
};

struct DeadEnd {
    PlayState state;
    MovePlace at;                   // the losing move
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

// One moment of a wrong move played in the game, as the search sees it.
struct PlayedStep {
    PlayState state;
    int spentOn = -1;    // the shooter whose fireball has just spent the mirror, when one has
    int lastArrow = -1;  // the last arrow cell stood on in stone shoes
};

// A losing wrong move as it played in the game.
struct SectionPlay {
    std::string name;               // the wrong move's
    std::string failure;            // empty when the play ended as the move expects
    std::vector<PlayedStep> steps;  // every moment of it, in order
};

// The start of the stage: everything standing, lying and shut.
PlayState StartState(const StageSource& stage);
// Every losing move reachable from `from`.
DeadEndReport SearchDeadEndsFrom(const StageSource& stage, const PlayState& from);
// Why a state that cannot win cannot.
DeadEndWhy ExplainDeadEnd(const StageSource& stage, const PlayState& state);
// Whether the player of `state` can walk to `cell` (row * 64 + column).
bool CanWalkTo(const StageSource& stage, const PlayState& state, int cell);
// The design rule: every losing move is one that a `wrong` section, played
// in the game, makes itself, of the same kind at the same place; a fault
// says where, with what in hand and after which move.
std::vector<std::string> CheckDeadEnds(const StageSource& stage, const std::vector<SectionPlay>& plays);
// Whether the wrong move's expect names this dead end.
bool ExpectNames(const StageSource& stage, const WrongMove& move, const PlayState& state, const DeadEndWhy& why);
