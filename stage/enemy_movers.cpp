#include "stage/behaviors.h"

// Until their rules are written these enemies stand still.
void BehaveHorizontalPatrol(GameObject*) {}
void BehaveVerticalPatrol(GameObject*) {}
void BehaveWanderer(GameObject*) {}
void BehaveBouncer(GameObject*) {}
void BehaveHomer(GameObject*) {}
