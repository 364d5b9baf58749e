// The asset slots and the three loaders that fill them once at start-up.
#include "shell/asset_slots.h"

// Holds the handle of every picture, sound effect and voice in a named global slot, filled once at
// start-up by LoadGraphics, LoadSoundEffects and LoadVoices. Single slots and the tile, sound and
// voice tables start at -1 until loaded, while the arrays of sheet cells start zeroed as globals
// do. LoadGraphics also copies floor and slide handles into tileImages, so it must run before
// anything draws tile codes 2 to 6.
ImageHandle imgMakerLogo = -1;
ImageHandle imgTitle = -1;
// The 20 by 15 grid of 32-pixel pieces of title0.jpg, row by row, one per title shard.
ImageHandle imgTitlePieces[300];
ImageHandle imgLogo1 = -1;
ImageHandle imgLogo2 = -1;
ImageHandle imgLogo3 = -1;
ImageHandle imgStageClear = -1;
ImageHandle imgWall[3];
ImageHandle imgFloor[4];
ImageHandle imgSlide[4];
// One pair of 80-pixel cells for each of the sheets bg01, bg02 and bg03.
ImageHandle imgBackground[3][2];
ImageHandle imgStairs = -1;
ImageHandle imgWorp0[2];
ImageHandle imgWorp1 = -1;
ImageHandle imgDoor0[3];
ImageHandle imgDoor1 = -1;
ImageHandle imgItem[9];
ImageHandle imgEnemy00 = -1;
ImageHandle imgEnemy01[2];
ImageHandle imgEnemy02[2];
ImageHandle imgEnemy03[8];
ImageHandle imgEnemy04 = -1;
ImageHandle imgEnemy05[2];
ImageHandle imgEnemy06[8];
ImageHandle imgBarricade = -1;
ImageHandle imgPlayer[8];
ImageHandle imgFire[4];
ImageHandle imgEffect0[20];
ImageHandle imgEffect1[20];
ImageHandle imgEffect2[20];
ImageHandle imgEffect3[20];
ImageHandle imgBanner1 = -1;
ImageHandle imgBanner2 = -1;
ImageHandle imgBanner3 = -1;
ImageHandle imgArrow = -1;

// LoadGraphics sets only entries 2 to 6; entries 0 and 1 keep -1 here.
ImageHandle tileImages[7] = {-1, -1, -1, -1, -1, -1, -1};

// One -1 for each of the 16 SoundId values; the list must grow with the enum.
SoundHandle soundHandles[SOUND_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
// One -1 for each of the 10 VoiceId values.
SoundHandle voiceHandles[VOICE_COUNT] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

namespace {

// A sheet of equal cells, cut row by row into the slot array.
void LoadSheet(const char* path, int columns, int rows, int width, int height, ImageHandle* slots) {
    // The cell count is columns times rows, so slots must hold that many handles: the player's 4
    // by 2 fills all 8 of imgPlayer.
    LoadImageFileDivided(path, columns * rows, columns, rows, width, height, slots, 0);
}

}  // namespace

void LoadGraphics() {
    imgMakerLogo = LoadImageFile("./material/graphic/morivane.png", 0);
    imgTitle = LoadImageFile("./material/graphic/title.png", 0);
    // 20 columns by 15 rows of 32 pixels cover the whole 640 by 480 picture.
    LoadSheet("./material/graphic/title0.jpg", 20, 15, 32, 32, imgTitlePieces);
    imgLogo1 = LoadImageFile("./material/graphic/logo1.png", 0);
    imgLogo2 = LoadImageFile("./material/graphic/logo2.png", 0);
    imgLogo3 = LoadImageFile("./material/graphic/logo3.png", 0);
    imgStageClear = LoadImageFile("./material/graphic/stageclear.png", 0);
    LoadSheet("./material/graphic/wall.png", 3, 1, 40, 40, imgWall);
    LoadSheet("./material/graphic/floor.png", 4, 1, 40, 40, imgFloor);
    // Tile code 2 draws the fourth floor cell; the loop below gives codes 3 to 6 the four slide
    // cells in order.
    tileImages[2] = imgFloor[3];
    LoadSheet("./material/graphic/slide.png", 4, 1, 40, 40, imgSlide);
    for (int i = 0; i < 4; ++i) tileImages[3 + i] = imgSlide[i];
    LoadSheet("./material/graphic/bg01.png", 2, 1, 80, 80, imgBackground[0]);
    LoadSheet("./material/graphic/bg02.png", 2, 1, 80, 80, imgBackground[1]);
    LoadSheet("./material/graphic/bg03.png", 2, 1, 80, 80, imgBackground[2]);
    imgStairs = LoadImageFile("./material/graphic/stairs.png", 0);
    LoadSheet("./material/graphic/worp0.png", 2, 1, 40, 40, imgWorp0);
    imgWorp1 = LoadImageFile("./material/graphic/worp1.png", 0);
    LoadSheet("./material/graphic/door0.png", 3, 1, 40, 40, imgDoor0);
    imgDoor1 = LoadImageFile("./material/graphic/door1.png", 0);
    LoadSheet("./material/graphic/item.png", 9, 1, 40, 40, imgItem);
    imgEnemy00 = LoadImageFile("./material/graphic/enemy00.png", 0);
    LoadSheet("./material/graphic/enemy01.png", 2, 1, 40, 40, imgEnemy01);
    LoadSheet("./material/graphic/enemy02.png", 2, 1, 40, 40, imgEnemy02);
    // 4 by 2 cells fill all 8 slots of imgEnemy03, as for enemy06 and the player.
    LoadSheet("./material/graphic/enemy03.png", 4, 2, 40, 40, imgEnemy03);
    imgEnemy04 = LoadImageFile("./material/graphic/enemy04.png", 0);
    LoadSheet("./material/graphic/enemy05.png", 2, 1, 40, 40, imgEnemy05);
    LoadSheet("./material/graphic/enemy06.png", 4, 2, 40, 40, imgEnemy06);
    imgBarricade = LoadImageFile("./material/graphic/barricade.png", 0);
    LoadSheet("./material/graphic/player.png", 4, 2, 40, 40, imgPlayer);
    LoadSheet("./material/graphic/fire.png", 4, 1, 25, 25, imgFire);
    // 5 by 4 cells of 192 pixels: the 20 frames of each effect, one sheet per array.
    LoadSheet("./material/graphic/effect0.png", 5, 4, 192, 192, imgEffect0);
    LoadSheet("./material/graphic/effect1.png", 5, 4, 192, 192, imgEffect1);
    LoadSheet("./material/graphic/effect2.png", 5, 4, 192, 192, imgEffect2);
    LoadSheet("./material/graphic/effect3.png", 5, 4, 192, 192, imgEffect3);
    imgBanner1 = LoadImageFile("./material/graphic/coralgate_bunner009.jpg", 0);
    imgBanner2 = LoadImageFile("./material/graphic/pemo.png", 0);
    imgBanner3 = LoadImageFile("./material/graphic/bana00.png", 0);
    imgArrow = LoadImageFile("./material/graphic/arrow.png", 0);
}

void LoadSoundEffects() {
    // Indexed by SoundId, so these paths must stay in the enum's order: the sixteenth, page.wav,
    // is SE_PAGE.
    static const char* const files[SOUND_COUNT] = {
        "./Material/SE/push1.wav",     "./Material/SE/push2.wav",    "./Material/SE/push3.wav",
        "./Material/SE/select.wav",    "./Material/SE/item_get.wav", "./Material/SE/key_get.wav",
        "./Material/SE/atack.wav",     "./Material/SE/damage.wav",   "./Material/SE/fire.wav",
        "./Material/SE/explosion.wav", "./Material/SE/reflex.wav",   "./Material/SE/break.wav",
        "./Material/SE/worp.wav",      "./Material/SE/key.wav",      "./Material/SE/door.wav",
        "./Material/SE/page.wav",
    };
    for (int id = 0; id < SOUND_COUNT; ++id) soundHandles[id] = LoadSoundFile(files[id], 3, -1);
}

void LoadVoices() {
    // Indexed by VoiceId: morivane.wav comes first as VOICE_LOGO, the voice the maker logo plays,
    // and ooooo.wav last as VOICE_ALL_DEFEATED.
    static const char* const files[VOICE_COUNT] = {
        "./Material/CV/morivane.wav", "./Material/CV/enemy00.wav", "./Material/CV/enemy01.wav",
        "./Material/CV/enemy02.wav",  "./Material/CV/enemy03.wav", "./Material/CV/enemy04.wav",
        "./Material/CV/enemy05.wav",  "./Material/CV/enemy06.wav", "./Material/CV/player.wav",
        "./Material/CV/ooooo.wav",
    };
    for (int id = 0; id < VOICE_COUNT; ++id) voiceHandles[id] = LoadSoundFile(files[id], 3, -1);
}
