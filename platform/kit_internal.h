// What the parts of the kit share among themselves. Nothing outside
// platform/ includes this header.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

// The back buffer, 640 x 480 RGB 5-6-5, row by row.
extern uint16_t backBuffer[640 * 480];

// Blends a coverage mask (0 none .. 255 full) of one colour into the back
// buffer with its top-left at (x, y), under the current blend mode and
// strength, brightness and clip rectangle. Text is drawn through this.
void BlendCoverageMask(int x, int y, int width, int height, const uint8_t* coverage, int pitch,
                       int red, int green, int blue);

// The red, green and blue (0..255) of a colour value.
void ColorComponents(unsigned int color, int* red, int* green, int* blue);

// A path as the game spells it, resolved on a file system whose names are
// case-sensitive: where the exact name is missing, each part of the path is
// matched regardless of case, as the game's original platform did.
std::string ResolvePath(const char* path);

// One line in Log.txt, in the folder the program started in.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Text: releases every font (called by ShutdownKit).
void ReleaseAllFonts();

}  // namespace kit
