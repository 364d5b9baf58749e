// Two logos sliding apart out of the screen's middle line.
#pragma once

void SceneLogoSlide();

extern int upperLogoY;  // logo1's y while it slides: 240 down to 0
extern int lowerLogoY;  // logo2's y while it slides: 0 up to 240

// The title picture with logo1 and logo2 where the slide leaves them: behind
// the zoom and the title menu.
void DrawTitleWithSlidLogos();
