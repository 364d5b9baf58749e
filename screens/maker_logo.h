// The maker logo fading in and out, the first scene of the game.
#pragma once

void SceneLogo();

extern int logoBrightness;  // 0..255, the brightness of the next logo frame
extern double logoFrames;   // completed frames of the logo scene
extern unsigned char logoVoicePlayed;
