// The ending: the ending music and one still screen of credits over the
// dimmed title picture, until A or Esc goes back to the title menu.
#include "screens/ending.h"

#include <cstring>

#include "shell/asset_slots.h"
#include "shell/fonts_colors.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/input.h"
#include "shell/return_to_title.h"

bool endingMusicStarted = false;

namespace {

// Each banner pushes what is below it in its column down by its height. A
// banner that failed to load has no size and takes no room.
void DrawCreditColumn(const CreditColumn& column) {
    int pushedDown = 0;
    for (int i = 0; i < column.count; ++i) {
        const CreditItem& item = column.items[i];
        if (item.banner) {
            int width = 0;
            int height = 0;
            GetImageSize(*item.banner, &width, &height);
            DrawImage(CentredInBand(column.bandLeft, column.bandWidth, width), item.y + pushedDown, *item.banner, 0);
            pushedDown += height;
        } else {
            int width = GetTextWidthWithFont(item.text, static_cast<int>(std::strlen(item.text)), *column.font, 0);
            DrawTextWithFont(CentredInBand(column.bandLeft, column.bandWidth, width), item.y + pushedDown, item.text,
                             colorWhite, *column.font, 0, 0);
        }
    }
}

}  // namespace

void SceneEnding() {
    // With the area at 3, leaving by Esc always swaps this tune for area 1's.
    if (!endingMusicStarted) {
        currentArea = 3;
        StopMusicPlayback();
        PlayMusicFile("./Material/BGM/ending.mp3", PLAY_LOOP);
        endingMusicStarted = true;
    }

    SetDrawBrightness(128, 128, 128);
    DrawImageStretched(0, 0, 640, 480, imgTitle, 0);
    SetDrawBrightness(255, 255, 255);
    for (const CreditColumn& column : creditColumns) DrawCreditColumn(column);

    // A button held over from the stage-clear screen does not leave: only a
    // new press does. A and Esc together both act, A first.
    if (buttonA == BUTTON_JUST_PRESSED) {
        StopMusicPlayback();
        PlayMusicFile("./Material/BGM/area1.mp3", PLAY_LOOP);
        PlaySoundHandle(soundHandles[SE_PUSH2], PLAY_BACKGROUND, 1);
        currentScene = SCENE_TITLE_MENU;
        endingMusicStarted = false;
    }
    if (currentKeys[KEY_ESCAPE] == BUTTON_JUST_PRESSED) {
        ReturnToTitle();
        endingMusicStarted = false;
    }
}
