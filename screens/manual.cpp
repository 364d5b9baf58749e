// The manual: eight pages over the dimmed title picture, turned with left and
// right and left with B or Esc, while the title music plays on more quietly.
#include "screens/manual.h"

#include <cstring>

#include "screens/centring.h"
#include "shell/asset_slots.h"
#include "shell/fonts_colors.h"
#include "shell/frame_loop.h"
#include "shell/input.h"

int manualPage = 0;
int manualOpen = 0;

namespace {

void TurnPage() {
    // Left is looked at first: both together turn back.
    if (buttonLeft == BUTTON_JUST_PRESSED) {
        if (manualPage > 0) {
            --manualPage;
            PlaySoundHandle(soundHandles[SE_PAGE], PLAY_BACKGROUND, 1);
        }
    } else if (buttonRight == BUTTON_JUST_PRESSED) {
        if (manualPage < MANUAL_PAGES - 1) {
            ++manualPage;
            PlaySoundHandle(soundHandles[SE_PAGE], PLAY_BACKGROUND, 1);
        }
    }
}

// The white box shows only where the title picture is missing.
void DrawManualBackground() {
    DrawRectangle(0, 0, 640, 480, MakeColorValue(255, 255, 255), 1);
    SetDrawBrightness(128, 128, 128);
    DrawImageStretched(0, 0, 640, 480, imgTitle, 0);
    SetDrawBrightness(255, 255, 255);
}

void DrawPageMarks() {
    if (manualPage > 0) DrawTextWithFont(10, 430, "<<-", colorWhite, fontSmall, 0, 0);
    if (manualPage < MANUAL_PAGES - 1) {
        int width = GetTextWidthWithFont("+>>", 3, fontSmall, 0);
        DrawTextWithFont(630 - width, 430, "+>>", colorWhite, fontSmall, 0, 0);
    }
    DrawFormattedTextWithFont(270, 430, colorWhite, fontSmall, "PAGE %d", manualPage + 1);
}

void DrawPageItem(const PageItem& item) {
    const char* text = manualText[manualPage][item.line];
    switch (item.kind) {
    case PAGE_TITLE: {
        int width = GetTextWidthWithFont(text, static_cast<int>(std::strlen(text)), fontLarge, 0);
        DrawTextWithFont(HalfRoundedDown(640 - width), item.y, text, colorWhite, fontLarge, 0, 0);
        break;
    }
    case PAGE_HEADING: DrawTextWithFont(item.x, item.y, text, colorWhite, fontMedium, 0, 0); break;
    case PAGE_LINE: DrawTextWithFont(item.x, item.y, text, colorWhite, fontSmall, 0, 0); break;
    case PAGE_DOWN_ARROW: DrawTextWithFont(item.x, item.y, manualDownArrow, colorWhite, fontSmall, 0, 0); break;
    case PAGE_PICTURE: DrawImage(item.x, item.y, *item.picture, 0); break;
    case PAGE_PICTURE_SEE_THROUGH: DrawImage(item.x, item.y, *item.picture, 1); break;
    case PAGE_END: break;
    }
}

}  // namespace

void SceneManual() {
    if (manualOpen == 0) {
        SetMusicVolume(100);
        manualOpen = 1;
    }
    TurnPage();  // the new page shows in this same frame

    DrawManualBackground();
    DrawPageMarks();
    for (const PageItem& item : manualLayout[manualPage]) {
        if (item.kind == PAGE_END) break;
        DrawPageItem(item);
    }

    // The leaving frame is still drawn in full; the next visit opens on the cover.
    if (buttonB == BUTTON_JUST_PRESSED || currentKeys[KEY_ESCAPE] == BUTTON_JUST_PRESSED) {
        PlaySoundHandle(soundHandles[SE_PUSH3], PLAY_BACKGROUND, 1);
        SetMusicVolume(255);
        currentScene = SCENE_TITLE_MENU;
        manualPage = 0;
        manualOpen = 0;
    }
}
