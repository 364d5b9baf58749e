// Every text of the title menu, the manual and the ending, rasterised at
// start-up: a page turn, or the first frame of the menu or the credits,
// then draws from glyphs already made instead of making dozens at once.
#pragma once

void PrepareScreenTexts();
