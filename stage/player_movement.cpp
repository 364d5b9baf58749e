// The player's frame: slippery floor first, then the buttons, the turn to
// face them, and a move either by the table and the wall collision (free) or
// by the wall slide and the corner assist (blocked).
#include "stage/player_movement.h"

#include "shell/input.h"
#include "stage/behaviors.h"
#include "stage/contact.h"
#include "stage/corner_assist.h"
#include "stage/obstacle_collision.h"
#include "stage/slippery_floor.h"

namespace {

// Not 5 / sqrt(2) (3.5355339059327378): the game's own diagonal differs in
// the ninth decimal, and every replay depends on it.
constexpr double DIAGONAL = 3.535533906865475;

// A diagonal always faces sideways; no direction keeps the facing.
void FaceDirection(GameObject* player) {
    switch (player->direction) {
    case DIR_UP_LEFT:
    case DIR_LEFT:
    case DIR_DOWN_LEFT: player->facing = FACE_LEFT; break;
    case DIR_UP: player->facing = FACE_UP; break;
    case DIR_UP_RIGHT:
    case DIR_RIGHT:
    case DIR_DOWN_RIGHT: player->facing = FACE_RIGHT; break;
    case DIR_DOWN: player->facing = FACE_DOWN; break;
    default: break;
    }
}

}  // namespace

const Velocity playerVelocityTable[9] = {
    {-DIAGONAL, -DIAGONAL},  // DIR_UP_LEFT
    {0, -5},                 // DIR_UP
    {DIAGONAL, -DIAGONAL},   // DIR_UP_RIGHT
    {-5, 0},                 // DIR_LEFT
    {0, 0},                  // DIR_NONE
    {5, 0},                  // DIR_RIGHT
    {-DIAGONAL, DIAGONAL},   // DIR_DOWN_LEFT
    {0, 5},                  // DIR_DOWN
    {DIAGONAL, DIAGONAL},    // DIR_DOWN_RIGHT
};

int ReadDirectionCode() {
    const int h = (buttonRight != BUTTON_IDLE ? 1 : 0) - (buttonLeft != BUTTON_IDLE ? 1 : 0);
    const int v = (buttonDown != BUTTON_IDLE ? 1 : 0) - (buttonUp != BUTTON_IDLE ? 1 : 0);
    return 3 * (v + 1) + (h + 1);
}

void BehavePlayer(GameObject* self) {
    if (self->state == STATE_KNOCKED_AWAY) {
        StepKnockAway(self);
        return;
    }
    // Once gone the player reads no input: it keeps the direction it was hit
    // with, and every cell around it outside the field reads as a wall.
    if (self->state == STATE_ACTIVE) {
        // A frame the slippery floor takes reads no buttons at all.
        if (UpdateStoneShoes(self) == 0 && UpdateSlide(self) != 0) return;
        self->prevDirection = self->direction;
        self->direction = ReadDirectionCode();
        self->prevFacing = self->facing;
        FaceDirection(self);
    }

    RealignToOpening(self);

    if (self->blocked != 0) {
        // No collision test follows: the slide and the corner assist alone
        // decide how far the player goes along the wall.
        SlideAlongWall(self);
        AssistCorner(self);
        self->prevX = self->x;
        self->prevY = self->y;
        self->x += self->vx;
        self->y += self->vy;
        return;
    }

    const Velocity& velocity = playerVelocityTable[self->direction];
    self->vx = velocity.vx;
    self->vy = velocity.vy;
    self->prevX = self->x;
    self->prevY = self->y;
    self->x += self->vx;
    self->y += self->vy;
    CollideWithObstacles(self);
}
