// The title menu: start, manual, end, with the help lines at the bottom.
#include "screens/title_menu.h"

#include "platform/kit.h"
#include "screens/centring.h"
#include "screens/logo_slide.h"
#include "shell/asset_slots.h"
#include "shell/fonts_colors.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/input.h"

int menuCursor = 0;

// Code page 932, 14 bytes each: padded with half-width spaces so that, in the
// fixed-pitch font, all three are as wide as the first and share its x.
// clang-format off
const char* const menuItems[3] = {
    "\x83Q\x81[\x83\x80\x83X\x83^\x81[\x83g",            // ゲームスタート
    "  \x83}\x83j\x83\x85\x83" "A\x83\x8B  ",            // "  マニュアル  "
    " \x83Q\x81[\x83\x80\x83G\x83\x93\x83h ",            // " ゲームエンド "
};
// clang-format on
constexpr int MENU_ITEM_BYTES = 14;

// clang-format off
const char* const menuHelpLines[2] = {
    // 【Z】決定，やり直し【ESC】タイトルに戻る【↑↓←→】移動，
    "\x81yZ\x81z\x8C\x88\x92\xE8\x81" "C\x82\xE2\x82\xE8\x92\xBC\x82\xB5\x81yESC\x81z\x83^\x83"
    "C\x83g\x83\x8B\x82\xC9\x96\xDF\x82\xE9\x81y\x81\xAA\x81\xAB\x81\xA9\x81\xA8\x81z\x88\xDA"
    "\x93\xAE\x81" "C",
    // カーソル移動【F12】強制終了《ジョイパッド対応》全12ステージアクションパズル
    "\x83J\x81[\x83\x5C\x83\x8B\x88\xDA\x93\xAE\x81yF12\x81z\x8B\xAD\x90\xA7\x8FI\x97\xB9\x81s"
    "\x83W\x83\x87\x83" "C\x83p\x83" "b\x83h\x91\xCE\x89\x9E\x81t\x91S12\x83X\x83" "e\x81[\x83W"
    "\x83" "A\x83N\x83V\x83\x87\x83\x93\x83p\x83Y\x83\x8B",
};
// clang-format on

static void DrawMenuItems(const char* const* items, int x) {
    int selected = menuCursor;
    for (int i = 0; i < 3; ++i) {
        ColorValue color = i == selected ? colorRed : colorWhite;
        DrawTextWithFont(x, 340 + 40 * i, items[i], color, fontLarge, 0, 0);
    }
}

// A press moves at once; held on, the button moves again in its 31st frame
// and then every 4th, as the counter falls back to 27. With both held the
// cursor stays put.
static void MoveMenuCursor() {
    upHoldFrames = previousButtons[0] != 0 && buttonUp != 0 ? upHoldFrames + 1 : 0;
    downHoldFrames = previousButtons[1] != 0 && buttonDown != 0 ? downHoldFrames + 1 : 0;

    if ((buttonUp == BUTTON_JUST_PRESSED || upHoldFrames > 30) && buttonDown == BUTTON_IDLE) {
        if (upHoldFrames > 30) upHoldFrames = 27;
        PlaySoundHandle(soundHandles[SE_SELECT], PLAY_BACKGROUND, 1);
        menuCursor = menuCursor == 0 ? 2 : menuCursor - 1;
    }
    if ((buttonDown == BUTTON_JUST_PRESSED || downHoldFrames > 30) && buttonUp == BUTTON_IDLE) {
        if (downHoldFrames > 30) downHoldFrames = 27;
        PlaySoundHandle(soundHandles[SE_SELECT], PLAY_BACKGROUND, 1);
        menuCursor = menuCursor == 2 ? 0 : menuCursor + 1;
    }
}

void SceneTitleMenu() {
    DrawTitleWithSlidLogos();
    int width = 0;
    int height = 0;
    GetImageSize(imgLogo3, &width, &height);
    // Where the opening's zoom left it: 12 pixels below the centre.
    DrawImage(HalfRoundedDown(640 - width), HalfRoundedDown(480 - height) + 12, imgLogo3, 1);

    int itemsWidth = GetTextWidthWithFont(menuItems[0], MENU_ITEM_BYTES, fontLarge, 0);
    DrawMenuItems(menuItems, HalfRoundedDown(640 - itemsWidth));
    MoveMenuCursor();

    DrawTextBuiltinFont(0, 448, menuHelpLines[0], colorBlack, 0);
    DrawTextBuiltinFont(0, 464, menuHelpLines[1], colorBlack, 0);

    // Acts on the cursor as it now stands: a move and A in one frame choose
    // the new item.
    if (buttonA != BUTTON_JUST_PRESSED) return;
    switch (menuCursor) {
    case 0:
        PlaySoundHandle(soundHandles[SE_PUSH1], PLAY_BACKGROUND, 1);
        currentScene = SCENE_STAGE_LOAD;
        currentArea = 1;
        currentStage = 1;
        break;
    case 1:
        PlaySoundHandle(soundHandles[SE_PUSH2], PLAY_BACKGROUND, 1);
        currentScene = SCENE_MANUAL;
        break;
    default:
        PlaySoundHandle(soundHandles[SE_PUSH3], PLAY_BACKGROUND, 1);
        currentScene = SCENE_QUIT;  // this frame is still presented
        break;
    }
}
