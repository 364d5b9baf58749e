// Where the player is in the game: shared by the title menu, stage play and
// the ending.
#pragma once

extern int currentStage;  // 1..12, 13 once the twelfth stage is cleared
extern int currentArea;   // 1..3: stages 1-4, 5-8, 9-12
