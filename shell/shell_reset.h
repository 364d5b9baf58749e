// The shell's globals as at program start.
#pragma once

// The scene, the pacing, where the player is, the buttons and keys and the
// frame-rate meter. What the game's start-up makes (tables, fonts, colours,
// pictures and sounds) is made again by every start-up and left alone here.
void ResetShellState();
