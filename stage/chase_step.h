// One frame of a chasing enemy walking the path it planned to the player.
#pragma once

#include "stage/game_object.h"

void ChaseStep(GameObject* enemy, bool avoidSlippery);
