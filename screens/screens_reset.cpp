// The screens' globals as at program start: the opening runs once per run,
// and every run has it again; the manual opens on its cover and the ending
// starts its music.
#include "screens/screens_reset.h"

#include "screens/ending.h"
#include "screens/logo_slide.h"
#include "screens/logo_zoom.h"
#include "screens/maker_logo.h"
#include "screens/manual.h"
#include "screens/title_menu.h"
#include "screens/title_shatter.h"

void ResetScreensState() {
    logoBrightness = 0;
    logoFrames = 0;
    logoVoicePlayed = 0;
    shatterFrame = -1;
    delete[] shatterPieces;
    shatterPieces = nullptr;
    upperLogoY = 240;
    lowerLogoY = 0;
    logoZoom = 64.0;
    menuCursor = 0;
    manualPage = 0;
    manualOpen = 0;
    endingMusicStarted = false;
}
