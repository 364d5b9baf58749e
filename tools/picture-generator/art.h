// What the picture groups share: the palette's fixed inks, sheets of cells and
// the writers each group calls.
#pragma once

#include <functional>
#include <string>

#include "canvas.h"
#include "lettering.h"

// The dark line around every sprite.
inline Rgba Ink() { return Hex(24, 18, 36); }
// What a sprite shows in place of transparency where the manual draws it
// without: a dark slot, so the icons read as cards on the dimmed title.
inline Rgba Slot() { return Hex(30, 30, 46); }

// cols x rows cells of w x h, each drawn on a canvas of its own so that no
// shape spills into its neighbour.
Canvas Sheet(int cols, int rows, int w, int h, const std::function<void(Canvas&, int)>& drawCell);

// Stops the program with a message when a picture cannot be written.
void Save(const std::string& dir, const std::string& name, const Canvas& c, bool transparent);
void SaveSprite(const std::string& dir, const std::string& name, const Canvas& c);  // alpha over Slot()
void SaveJpeg(const std::string& dir, const std::string& name, const Canvas& c);

void WriteTiles(const std::string& dir);
void WriteSprites(const std::string& dir);
void WriteEffects(const std::string& dir);
void WriteScreens(const std::string& dir);
