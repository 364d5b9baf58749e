// What every frame of stage play must hold, whatever the input and the
// stage: checked after each frame by the soak and the whole-play fuzzer.
#pragma once

#include <string>

// "" while every rule holds; otherwise the first one broken, in words:
// - the object list's links agree both ways and end at its head and tail;
// - playerObject, sealedDoor and every barricadeList entry are records of it;
// - enemiesLeft counts the enemies still active (not knocked away, not gone);
// - no record stands or moves at NaN or infinity;
// - the camera's cell window around the player lies inside the maps;
// - currentScene is a scene of the table (or the quit).
std::string BrokenStageInvariant();

// The scene, the stage, the counts and every record of the object list, for
// the report of a broken rule.
std::string DescribeStageState();
