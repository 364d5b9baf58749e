// The enemies that walk the grid on their own (the two patrols, the wanderer
// and the bouncer) and the homer that flies through everything at the player.
#include <cmath>

#include "platform/kit.h"
#include "stage/behaviors.h"
#include "stage/contact.h"
#include "stage/map_cells.h"
#include "stage/slippery_floor.h"
#include "stage/stage_files.h"

namespace {

// The column (or row) of a pixel: cut to a whole pixel, then whole 40s.
int CellOf(double p) { return static_cast<int>(p) / 40; }

// The cells the 40 x 40 box covers: left and right columns, top and bottom rows.
struct BoxCells {
    int cL, cR, rT, rB;
};

BoxCells CellsOf(const GameObject* self) {
    return {CellOf(self->x), CellOf(self->x + 40 - 1), CellOf(self->y), CellOf(self->y + 40 - 1)};
}

bool Blocked(int col, int row) { return ObstacleAt(col, row) != 0; }

// A walker's turn: one of up, down, left, right, drawn in that order.
int RandomDirection() {
    static const int table[4] = {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT};
    return table[GetRandomUpTo(3)];
}

// Draws until the pick is not the way that was just blocked; every draw
// counts, since the generator's sequence is the game's.
int RandomDirectionOtherThan(int blocked) {
    int pick;
    do pick = RandomDirection();
    while (pick == blocked);
    return pick;
}

bool Straight(int direction) {
    return direction == DIR_UP || direction == DIR_DOWN || direction == DIR_LEFT || direction == DIR_RIGHT;
}

// The patrols' and the bouncer's step: move by speed, then stop at an
// obstacle under the leading corners or at slippery floor whose arrow runs
// against the way, snapped back against the cell edge. True when blocked.
bool StepAhead(GameObject* self) {
    BoxCells c{};
    bool blocked = false;
    switch (self->direction) {
    case DIR_RIGHT:
        self->x += self->speed;
        c = CellsOf(self);
        blocked = Blocked(c.cR, c.rT) || Blocked(c.cR, c.rB) || TileAt(c.cL + 1, c.rT) == TILE_SLIDE_LEFT;
        if (blocked) self->x = c.cL * 40;
        break;
    case DIR_LEFT:
        self->x -= self->speed;
        c = CellsOf(self);
        blocked = Blocked(c.cL, c.rT) || Blocked(c.cL, c.rB) || TileAt(c.cR - 1, c.rT) == TILE_SLIDE_RIGHT;
        if (blocked) self->x = c.cR * 40;
        break;
    case DIR_DOWN:
        self->y += self->speed;
        c = CellsOf(self);
        blocked = Blocked(c.cL, c.rB) || Blocked(c.cR, c.rB) || TileAt(c.cL, c.rT + 1) == TILE_SLIDE_UP;
        if (blocked) self->y = c.rT * 40;
        break;
    case DIR_UP:
        self->y -= self->speed;
        c = CellsOf(self);
        blocked = Blocked(c.cL, c.rT) || Blocked(c.cR, c.rT) || TileAt(c.cL, c.rB - 1) == TILE_SLIDE_DOWN;
        if (blocked) self->y = c.rB * 40;
        break;
    default: break;
    }
    return blocked;
}

// A knocked-away enemy only flies and a gone one rests where its flight
// ended. True for an active enemy.
bool StillInPlay(GameObject* self) {
    if (self->state == STATE_ACTIVE) return true;
    if (self->state == STATE_KNOCKED_AWAY) StepKnockAway(self);
    return false;
}

// The frame's opening for every walker: slippery floor that carries or
// stops it takes its whole frame. True when the walker's own move is to run.
bool WalkerMayMove(GameObject* self) {
    if (!StillInPlay(self)) return false;
    if (UpdateSlide(self) != 0) {
        CheckEnemyContact(self);
        return false;
    }
    return true;
}

// A patrol walks its two ways and turns back wherever it is stopped.
void Patrol(GameObject* self, int one, int other) {
    if (!WalkerMayMove(self)) return;
    if ((self->direction == one || self->direction == other) && StepAhead(self))
        self->direction = self->direction == one ? other : one;
    CheckEnemyContact(self);
}

// Whether a blocked wanderer should keep pressing the way it was going: the
// player is near, the three cells of the row above the moved box are open,
// and the pick would turn it round against the player's side.
bool KeepsPressing(const GameObject* self, int blocked, int pick, const BoxCells& moved) {
    const GameObject* player = playerObject;
    if (ObjectDistance(self, player) > self->senseRadius) return false;
    const int above = moved.rT - 1;
    if (Blocked(moved.cL - 1, above) || Blocked(moved.cL, above) || Blocked(moved.cL + 1, above)) return false;
    switch (blocked) {
    case DIR_UP: return player->y < self->y && pick == DIR_DOWN;
    case DIR_DOWN: return player->y > self->y && pick == DIR_UP;
    case DIR_LEFT: return player->x > self->x && pick == DIR_RIGHT;
    case DIR_RIGHT: return player->x < self->x && pick == DIR_LEFT;
    default: return false;
    }
}

// The wanderer's step: only obstacles stop it, and its snap puts the box
// back by whole cells from the moved box's far edge. True when blocked; the
// moved box's cells are left in moved.
bool StepWandering(GameObject* self, BoxCells& moved) {
    bool blocked = false;
    switch (self->direction) {
    case DIR_UP:
        self->y -= self->speed;
        moved = CellsOf(self);
        blocked = Blocked(moved.cL, moved.rT) || Blocked(moved.cR, moved.rT);
        if (blocked) self->y = (moved.rT + 1) * 40;
        break;
    case DIR_DOWN:
        self->y += self->speed;
        moved = CellsOf(self);
        blocked = Blocked(moved.cL, moved.rB) || Blocked(moved.cR, moved.rB);
        if (blocked) self->y = (moved.rB - 1) * 40;
        break;
    case DIR_LEFT:
        self->x -= self->speed;
        moved = CellsOf(self);
        blocked = Blocked(moved.cL, moved.rT) || Blocked(moved.cL, moved.rB);
        if (blocked) self->x = (moved.cL + 1) * 40;
        break;
    case DIR_RIGHT:
        self->x += self->speed;
        moved = CellsOf(self);
        blocked = Blocked(moved.cR, moved.rT) || Blocked(moved.cR, moved.rB);
        if (blocked) self->x = (moved.cR - 1) * 40;
        break;
    default: break;
    }
    return blocked;
}

}  // namespace

void BehaveHorizontalPatrol(GameObject* self) { Patrol(self, DIR_RIGHT, DIR_LEFT); }

void BehaveVerticalPatrol(GameObject* self) { Patrol(self, DIR_DOWN, DIR_UP); }

// Bounces off whatever stops it into any other straight way; no regard for
// the player.
void BehaveBouncer(GameObject* self) {
    if (!WalkerMayMove(self)) return;
    if (Straight(self->direction)) {
        if (StepAhead(self)) self->direction = RandomDirectionOtherThan(self->direction);
    } else if (self->direction == DIR_NONE) {
        self->direction = RandomDirection();
    }
    CheckEnemyContact(self);
}

// Wanders the grid, turning at random when stopped and every 10 of its own
// frames; near the player it will not give up a wall on the player's side.
void BehaveWanderer(GameObject* self) {
    if (!WalkerMayMove(self)) return;
    const int going = self->direction;
    if (Straight(going)) {
        BoxCells moved{};
        if (StepWandering(self, moved)) {
            const int pick = RandomDirectionOtherThan(going);
            self->direction = KeepsPressing(self, going, pick, moved) ? going : pick;
        }
    } else if (going == DIR_NONE) {
        self->direction = RandomDirection();
    }
    if (++self->turnTick > 9) {
        self->direction = RandomDirection();
        self->turnTick = 0;
    }
    CheckEnemyContact(self);
}

// Flies straight at the player once it is near, over walls, doors and
// slippery floor alike. On the player's very corner it has no way to go and
// waits there.
void BehaveHomer(GameObject* self) {
    if (!StillInPlay(self)) return;
    const GameObject* player = playerObject;
    const double dx = player->x - self->x;
    const double dy = player->y - self->y;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (ObjectDistance(self, player) <= self->senseRadius) {
        if (d == 0) {
            self->vx = 0;
            self->vy = 0;
        } else {
            const double k = self->speed / d;
            self->vx = dx * k;
            self->vy = dy * k;
            self->x += self->vx;
            self->y += self->vy;
        }
    }
    CheckEnemyContact(self);
}
