// The generator's own lettering: capital letters drawn as round-capped strokes
// on a grid six units tall, so every word of the pictures is code as well.
#pragma once

#include <string>

#include "canvas.h"

struct LetterStyle {
    float capHeight = 40;   // pixels from the top of a capital to its foot
    float stroke = 6;       // stroke thickness in pixels
    float tracking = 1.4f;  // extra space between letters, in grid units
    float slant = 0;        // rightward lean of the top per unit of height
};

float TextWidth(const std::string& text, const LetterStyle& style);
// The text with the top-left of its first capital at (x, y).
Shape TextShape(const std::string& text, float x, float y, const LetterStyle& style);
// The same, centred horizontally on cx.
Shape TextShapeCentred(const std::string& text, float cx, float y, const LetterStyle& style);
