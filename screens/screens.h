// The screens around the stages.
#pragma once

#include "platform/kit.h"

void SceneLogo();
void SceneTitleShatter();
void SceneLogoSlide();
void SceneLogoZoom();
void SceneTitleMenu();
void SceneManual();
void SceneEnding();

// Half of a length, rounded down even when it is negative (a picture wider
// than the screen is centred to the left, not truncated toward zero).
inline int HalfRoundedDown(int length) { return length >> 1; }

// ---- The opening: maker logo, title picture breaking up, logos ----------------
// None of these is reset: the opening runs once per run.
extern int logoBrightness;      // 0..255, the brightness of the next logo frame
extern double logoFrames;       // completed frames of the logo scene
extern unsigned char logoVoicePlayed;

struct TitleShard {
    double x, y;                // top-left on the screen
    double flightVx0, flightVy0;  // launch velocity
    double vx, vy;              // velocity of the latest step
    double flightAx, flightAy;  // 0 and 1.2345: gravity only
    int flightFrame;            // steps since the launch
    ImageHandle image;
};
constexpr int TITLE_SHARD_COUNT = 300;
extern int shatterFrame;        // -1 until the pieces are built
extern TitleShard* shatterPieces;
void BuildTitleShards();

extern int upperLogoY;          // logo1's y while it slides: 240 down to 0
extern int lowerLogoY;          // logo2's y while it slides: 0 up to 240
extern double logoZoom;         // ten times logo3's scale: 64 down to 10
// The title picture with logo1 and logo2 where the slide leaves them: behind
// the zoom and the title menu.
void DrawTitleWithSlidLogos();

// ---- The title menu --------------------------------------------------------------
extern int menuCursor;          // 0 start, 1 manual, 2 end; kept between visits
extern const char* const menuItems[3];
extern const char* const menuHelpLines[2];
void DrawMenuItems(const char* const* items, int x);
void MoveMenuCursor();
