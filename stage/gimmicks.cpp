#include "stage/behaviors.h"

// Until their rules are written these records stand still.
void BehaveGimmick(GameObject*) {}
void BehaveEffectDrift(GameObject*) {}
void BehaveFollowOwner(GameObject*) {}
