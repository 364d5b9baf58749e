// Keeping the player's box out of blocked cells, lining it up with an open
// lane and sliding it along walls.
#pragma once

#include "stage/game_object.h"

// The direction in which a stopped box may still slide along its wall.
enum WallContactValue : int {
    CONTACT_NONE = 0,
    CONTACT_SLIDE_LEFT = 1,
    CONTACT_SLIDE_UP = 2,
    CONTACT_SLIDE_RIGHT = 3,
    CONTACT_SLIDE_DOWN = 4,
    CONTACT_BLOCKED = 5,
};

void CollideWithObstacles(GameObject* player);
void RealignToOpening(GameObject* player);
void SlideAlongWall(GameObject* player);
