#include "stage/chase_step.h"

void ChaseStep(GameObject*, bool) {}
