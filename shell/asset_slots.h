// Every picture, sound effect and voice, loaded once at start-up into a fixed
// slot and drawn or played from there by name.
#pragma once

#include "platform/kit.h"

extern ImageHandle imgMakerLogo;
extern ImageHandle imgTitle;
extern ImageHandle imgTitlePieces[300];
extern ImageHandle imgLogo1;
extern ImageHandle imgLogo2;
extern ImageHandle imgLogo3;
extern ImageHandle imgStageClear;
extern ImageHandle imgWall[3];
extern ImageHandle imgFloor[4];
extern ImageHandle imgSlide[4];
extern ImageHandle imgBackground[3][2];
extern ImageHandle imgStairs;
extern ImageHandle imgWorp0[2];
extern ImageHandle imgWorp1;
extern ImageHandle imgDoor0[3];
extern ImageHandle imgDoor1;
extern ImageHandle imgItem[9];
extern ImageHandle imgEnemy00;
extern ImageHandle imgEnemy01[2];
extern ImageHandle imgEnemy02[2];
extern ImageHandle imgEnemy03[8];
extern ImageHandle imgEnemy04;
extern ImageHandle imgEnemy05[2];
extern ImageHandle imgEnemy06[8];
extern ImageHandle imgBarricade;
extern ImageHandle imgPlayer[8];
extern ImageHandle imgFire[4];
extern ImageHandle imgEffect0[20];
extern ImageHandle imgEffect1[20];
extern ImageHandle imgEffect2[20];
extern ImageHandle imgEffect3[20];
extern ImageHandle imgBanner1;
extern ImageHandle imgBanner2;
extern ImageHandle imgBanner3;
extern ImageHandle imgArrow;

// The picture of each tile code 0..6; 0 and 1 follow the area (set at every
// stage load), 2..6 are set once by LoadGraphics.
extern ImageHandle tileImages[7];

enum SoundId : int {
    SE_PUSH1 = 0,
    SE_PUSH2,
    SE_PUSH3,
    SE_SELECT,
    SE_ITEM_GET,
    SE_KEY_GET,
    SE_ATACK,
    SE_DAMAGE,
    SE_FIRE,
    SE_EXPLOSION,
    SE_REFLEX,
    SE_BREAK,
    SE_WORP,
    SE_KEY,
    SE_DOOR,
    SE_PAGE,
    SOUND_COUNT
};

enum VoiceId : int {
    VOICE_LOGO = 0,
    VOICE_ENEMY00,
    VOICE_ENEMY01,
    VOICE_ENEMY02,
    VOICE_ENEMY03,
    VOICE_ENEMY04,
    VOICE_ENEMY05,
    VOICE_ENEMY06,
    VOICE_PLAYER,
    VOICE_ALL_DEFEATED,
    VOICE_COUNT
};

extern SoundHandle soundHandles[SOUND_COUNT];
extern SoundHandle voiceHandles[VOICE_COUNT];

void LoadGraphics();
void LoadSoundEffects();
void LoadVoices();
