// Helping the player round a wall's corner, or stopping it flush at one.
#pragma once

#include "stage/game_object.h"

void AssistCorner(GameObject* player);
