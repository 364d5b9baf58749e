#include "stage/behaviors.h"

// Until the player's rules are written it stands still.
void BehavePlayer(GameObject*) {}
