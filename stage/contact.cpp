#include "stage/contact.h"

#include <cmath>

double ObjectDistance(const GameObject* a, const GameObject* b) {
    return std::sqrt((a->x - b->x) * (a->x - b->x) + (a->y - b->y) * (a->y - b->y));
}

// Until the contact rules are written nothing touches anything.
void CheckEnemyContact(GameObject*) {}
void TakeKeyFromEnemy(GameObject*) {}
void DefeatEnemy(GameObject*) {}
void DropHeldItem(GameObject*) {}
void StartKnockAway(GameObject*) {}
void StepKnockAway(GameObject*) {}
