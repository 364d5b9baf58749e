// The way back to the title menu: the push sound, the area-1 tune and the
// blending the menu draws with.
#include "shell/return_to_title.h"

#include "platform/kit.h"
#include "shell/asset_slots.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/input.h"

void EnterTitleMenu() {
    PlaySoundHandle(soundHandles[SE_PUSH3], PLAY_BACKGROUND, 1);
    // Area 1's tune plays on untouched; the later areas give it back.
    if (currentArea > 1) {
        StopMusicPlayback();
        PlayMusicFile("./Material/BGM/area1.mp3", PLAY_LOOP);
    }
    SetBlendMode(BLEND_ALPHA, 255);
    currentScene = SCENE_TITLE_MENU;
}

void ReturnToTitle() {
    if (currentKeys[KEY_ESCAPE] != BUTTON_JUST_PRESSED) return;
    EnterTitleMenu();
}
