// Two logos sliding apart out of the screen's middle line, each hidden on
// the far side of it by its own clip rectangle.
#include "screens/logo_slide.h"

#include "screens/centring.h"
#include "shell/asset_slots.h"
#include "shell/frame_loop.h"

int upperLogoY = 240;
int lowerLogoY = 0;

void SceneLogoSlide() {
    DrawImage(0, 0, imgTitle, 0);

    int upperWidth = 0;
    int upperHeight = 0;
    GetImageSize(imgLogo1, &upperWidth, &upperHeight);
    SetClipRectangle(0, 0, 640, 240);
    DrawImage(HalfRoundedDown(640 - upperWidth), upperLogoY, imgLogo1, 1);

    int lowerWidth = 0;
    int lowerHeight = 0;
    GetImageSize(imgLogo2, &lowerWidth, &lowerHeight);
    SetClipRectangle(0, 240, 640, 480);
    DrawImage(HalfRoundedDown(640 - lowerWidth), lowerLogoY, imgLogo2, 1);

    SetClipRectangle(0, 0, 640, 480);

    // 5 pixels a frame: the 49th frame draws them at 0 and 240, their places
    // on the title menu.
    upperLogoY -= 5;
    lowerLogoY += 5;
    if (upperLogoY < 0 && lowerLogoY > 240) currentScene = SCENE_LOGO_ZOOM;
}

void DrawTitleWithSlidLogos() {
    DrawImage(0, 0, imgTitle, 0);
    int width = 0;
    int height = 0;
    GetImageSize(imgLogo1, &width, &height);
    DrawImage(HalfRoundedDown(640 - width), 0, imgLogo1, 1);
    width = 0;
    GetImageSize(imgLogo2, &width, &height);
    DrawImage(HalfRoundedDown(640 - width), 240, imgLogo2, 1);
}
