// The field behind the objects: the scrolling background and the tile cells
// around the player, and the camera rule every world drawing follows.
#pragma once

// The player's position at the last background update.
extern double parallaxPrevX;
extern double parallaxPrevY;
// The background's offset; after an update each normally lies in [-80, 0).
extern double parallaxOffsetX;
extern double parallaxOffsetY;
extern int parallaxFrame;  // 0 or 1, the background frame shown
extern int parallaxTick;   // calls since the last frame change

// A world coordinate cut toward zero to a whole pixel; far-flown positions
// are held to a range an int can take.
int TruncPixel(double value);
// The camera: the player's box always stands at (300, 220) on the screen.
int CameraX(double worldX);
int CameraY(double worldY);

// Moves the parallax offset by a fifth of the player's move, with its one
// correction back into [-80, 0).
double ScrollParallax(double offset, double playerMove);

// The current area as an index of its pictures and music, 0..2.
int AreaIndex();

void DrawWorld();
