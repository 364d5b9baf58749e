#include "stage/slippery_floor.h"

// Until the slippery floor's rules are written it carries nobody.
int UpdateSlide(GameObject*) { return 0; }
int UpdateStoneShoes(GameObject*) { return 0; }
