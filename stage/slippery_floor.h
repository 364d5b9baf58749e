// Slippery floor, which carries the player and the enemies along its arrows,
// and the stone shoes that let the player walk on it.
#pragma once

#include "stage/game_object.h"

// 1 when the slippery floor takes over the object's move this frame.
int UpdateSlide(GameObject* self);
// 1 while the player's stone shoes are in force this frame.
int UpdateStoneShoes(GameObject* player);
