// The third logo shrinking into its place from 6.4 times its size, then the
// title music.
#include "screens/logo_zoom.h"

#include "platform/kit.h"
#include "screens/centring.h"
#include "screens/logo_slide.h"
#include "shell/asset_slots.h"
#include "shell/frame_loop.h"

double logoZoom = 64.0;

void SceneLogoZoom() {
    DrawTitleWithSlidLogos();

    int width = 0;
    int height = 0;
    GetImageSize(imgLogo3, &width, &height);
    int halfWidth = HalfRoundedDown(width);
    int halfHeight = HalfRoundedDown(height);
    int dx = static_cast<int>(halfWidth * logoZoom / 10);
    int dy = static_cast<int>(logoZoom * halfHeight / 10);
    // Shrinks about (320, 252), 12 pixels below the centre, where the menu
    // draws it.
    DrawImageStretched(320 - dx, 252 - dy, 320 + dx, 252 + dy, imgLogo3, 1);

    // 0.2 of its size a frame: the 28th frame draws it at scale 1.
    logoZoom -= 2;
    if (logoZoom < 10) {
        currentScene = SCENE_TITLE_MENU;
        PlayMusicFile("./Material/BGM/area1.mp3", PLAY_LOOP);
    }
}
