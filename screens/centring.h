// Centring pictures and texts on the 640 x 480 screen.
#pragma once

// Half of a length, rounded down even when it is negative (a picture wider
// than the screen is centred to the left, not truncated toward zero).
inline int HalfRoundedDown(int length) { return length >> 1; }
