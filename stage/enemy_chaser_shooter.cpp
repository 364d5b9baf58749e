#include "stage/behaviors.h"

// Until their rules are written these enemies stand still.
void BehaveChaser(GameObject*) {}
void BehaveShooter(GameObject*) {}
