#include "stage/behaviors.h"

// Until the fireball's rules are written it hangs in the air.
void BehaveFireball(GameObject*) {}
