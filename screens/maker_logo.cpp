// The maker logo: half a sine wave of brightness, clipped at full, with the
// maker's voice the first time it clips.
#include "screens/maker_logo.h"

#include <cmath>
#include <cstdlib>

#include "platform/kit.h"
#include "screens/centring.h"
#include "shell/asset_slots.h"
#include "shell/frame_loop.h"
#include "shell/trig_tables.h"

int logoBrightness = 0;
double logoFrames = 0;
unsigned char logoVoicePlayed = 0;

void SceneLogo() {
    int width = 0;
    int height = 0;
    GetImageSize(imgMakerLogo, &width, &height);
    // Drawn at the value the previous frame computed, so the first frame is
    // black. The brightness stays set for the frame-rate figure, which fades
    // with the logo.
    SetDrawBrightness(logoBrightness, logoBrightness, logoBrightness);
    DrawImage(HalfRoundedDown(640 - width), HalfRoundedDown(480 - height), imgMakerLogo, 0);

    // 0.96 degrees a frame: 180 degrees over the scene's 188 frames; scaled by
    // 555.55 so the middle of the wave stays at full brightness.
    int angle = static_cast<int>(0.96 * logoFrames);
    int brightness = static_cast<int>(sineTable[std::abs(angle) % 360] * 555.55);
    logoBrightness = brightness;
    if (brightness > 255) {
        logoBrightness = 255;
        if (logoVoicePlayed == 0) {
            PlaySoundHandle(voiceHandles[VOICE_LOGO], PLAY_BACKGROUND, 1);
            logoVoicePlayed = 1;
        }
    } else if (brightness < 0) {
        logoBrightness = 0;
    }

    logoFrames += 1;
    if (logoFrames > 187.5) {
        SetDrawBrightness(255, 255, 255);
        currentScene = SCENE_TITLE_SHATTER;
    }
}
