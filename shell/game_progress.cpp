// Where the player is in the game.
#include "shell/game_progress.h"

int currentStage = 1;
int currentArea = 1;
