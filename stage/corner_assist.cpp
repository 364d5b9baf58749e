#include "stage/corner_assist.h"

void AssistCorner(GameObject*) {}
