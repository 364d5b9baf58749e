#include "stage/obstacle_collision.h"

// Until the collision rules are written nothing stops the player.
void CollideWithObstacles(GameObject*) {}
void RealignToOpening(GameObject*) {}
void SlideAlongWall(GameObject* player) { player->prevDirection = player->direction; }
