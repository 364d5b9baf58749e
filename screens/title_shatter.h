// The title picture breaking into pieces that fall off the screen.
#pragma once

#include "platform/kit.h"

void SceneTitleShatter();

struct TitleShard {
    double x, y;                  // top-left on the screen
    double flightVx0, flightVy0;  // launch velocity
    double vx, vy;                // velocity of the latest step
    double flightAx, flightAy;    // 0 and 1.2345: gravity only
    int flightFrame;              // steps since the launch
    ImageHandle image;
};
constexpr int TITLE_SHARD_COUNT = 300;
extern int shatterFrame;  // -1 until the pieces are built
extern TitleShard* shatterPieces;
