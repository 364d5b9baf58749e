// The player's walk: the direction read from the buttons and the velocity
// each direction gives.
#pragma once

struct Velocity {
    double vx;
    double vy;
};

// By Direction: straight moves go 5 px, diagonals this exact double per axis.
extern const Velocity playerVelocityTable[9];

// The Direction the four direction buttons point to; opposite buttons cancel.
int ReadDirectionCode();
