// Touching enemies: defeat with the matching weapon, the hit that loses the
// stage, the key passing to the player, and the knock-away flight.
#pragma once

#include "stage/game_object.h"

double ObjectDistance(const GameObject* a, const GameObject* b);
void CheckEnemyContact(GameObject* enemy);
void TakeKeyFromEnemy(GameObject* enemy);
void DefeatEnemy(GameObject* enemy);
void DropHeldItem(GameObject* self);
void StartKnockAway(GameObject* self);
void StepKnockAway(GameObject* self);
