// The asset slots: every picture, sound effect and voice of the shipped
// material lands in its slot, and a missing picture folder leaves the slots
// empty with a log line for each file, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/kit_fixture.h"
#include "shell/asset_slots.h"
#include "support/headless_kit.h"

namespace {

const std::filesystem::path kMaterial = std::filesystem::path(KELVARA_SOURCE_DIR) / "material";

// Every picture file with its slots and the size of one cell (for a single
// picture, of the whole picture; 0 where the game fixes no size).
struct PictureSlot {
    const char* file;
    ImageHandle* slots;
    int cells, columns, rows, cellWidth, cellHeight;
    bool transparent;  // drawn with transparency somewhere in the game
};

const PictureSlot kPictures[] = {
    {"morivane.png", &imgMakerLogo, 1, 1, 1, 0, 0, false},
    {"title.png", &imgTitle, 1, 1, 1, 640, 480, false},
    {"title0.jpg", imgTitlePieces, 300, 20, 15, 32, 32, false},
    {"logo1.png", &imgLogo1, 1, 1, 1, 0, 0, true},
    {"logo2.png", &imgLogo2, 1, 1, 1, 0, 0, true},
    {"logo3.png", &imgLogo3, 1, 1, 1, 0, 0, true},
    {"stageclear.png", &imgStageClear, 1, 1, 1, 480, 0, true},
    {"wall.png", imgWall, 3, 3, 1, 40, 40, false},
    {"floor.png", imgFloor, 4, 4, 1, 40, 40, true},
    {"slide.png", imgSlide, 4, 4, 1, 40, 40, false},
    {"bg01.png", imgBackground[0], 2, 2, 1, 80, 80, false},
    {"bg02.png", imgBackground[1], 2, 2, 1, 80, 80, false},
    {"bg03.png", imgBackground[2], 2, 2, 1, 80, 80, false},
    {"stairs.png", &imgStairs, 1, 1, 1, 40, 40, true},
    {"worp0.png", imgWorp0, 2, 2, 1, 40, 40, false},
    {"worp1.png", &imgWorp1, 1, 1, 1, 40, 40, true},
    {"door0.png", imgDoor0, 3, 3, 1, 40, 40, false},
    {"door1.png", &imgDoor1, 1, 1, 1, 40, 40, true},
    {"item.png", imgItem, 9, 9, 1, 40, 40, true},
    {"enemy00.png", &imgEnemy00, 1, 1, 1, 40, 40, true},
    {"enemy01.png", imgEnemy01, 2, 2, 1, 40, 40, true},
    {"enemy02.png", imgEnemy02, 2, 2, 1, 40, 40, true},
    {"enemy03.png", imgEnemy03, 8, 4, 2, 40, 40, true},
    {"enemy04.png", &imgEnemy04, 1, 1, 1, 40, 40, true},
    {"enemy05.png", imgEnemy05, 2, 2, 1, 40, 40, true},
    {"enemy06.png", imgEnemy06, 8, 4, 2, 40, 40, true},
    {"barricade.png", &imgBarricade, 1, 1, 1, 40, 40, true},
    {"player.png", imgPlayer, 8, 4, 2, 40, 40, true},
    {"fire.png", imgFire, 4, 4, 1, 25, 25, true},
    {"effect0.png", imgEffect0, 20, 5, 4, 192, 192, true},
    {"effect1.png", imgEffect1, 20, 5, 4, 192, 192, true},
    {"effect2.png", imgEffect2, 20, 5, 4, 192, 192, true},
    {"effect3.png", imgEffect3, 20, 5, 4, 192, 192, true},
    {"coralgate_bunner009.jpg", &imgBanner1, 1, 1, 1, 0, 0, false},
    {"pemo.png", &imgBanner2, 1, 1, 1, 0, 0, false},
    {"bana00.png", &imgBanner3, 1, 1, 1, 0, 0, false},
    {"arrow.png", &imgArrow, 1, 1, 1, 40, 40, true},
};

struct Size {
    int width = -1, height = -1;
};

Size SizeOf(ImageHandle image) {
    Size s;
    GetImageSize(image, &s.width, &s.height);
    return s;
}

class AssetSlotsTest : public KitTest {
protected:
    // The run-time folder's material: the shipped folders named, as links.
    void LinkMaterial(std::initializer_list<const char*> parts) {
        std::filesystem::create_directories(folder + "/material");
        for (const char* part : parts)
            std::filesystem::create_directory_symlink(kMaterial / part, folder + "/material/" + part);
    }
};

TEST_F(AssetSlotsTest, ShippedMaterialFillsEverySlotWithItsCellsAndLogsNothing) {
    LinkMaterial({"graphic", "SE", "CV"});
    LoadGraphics();
    LoadSoundEffects();
    LoadVoices();

    std::set<ImageHandle> seen;
    for (const PictureSlot& p : kPictures) {
        SCOPED_TRACE(p.file);
        for (int i = 0; i < p.cells; ++i) {
            ASSERT_GE(p.slots[i], 0) << "cell " << i;
            EXPECT_TRUE(seen.insert(p.slots[i]).second) << "cell " << i << " shares a handle with another slot";
            Size s = SizeOf(p.slots[i]);
            if (p.cellWidth) {
                EXPECT_EQ(s.width, p.cellWidth) << "cell " << i;
            }
            if (p.cellHeight) {
                EXPECT_EQ(s.height, p.cellHeight) << "cell " << i;
            }
        }
    }
    std::set<SoundHandle> sounds;
    for (int id = 0; id < SOUND_COUNT; ++id) {
        EXPECT_GE(soundHandles[id], 0) << "sound " << id;
        sounds.insert(soundHandles[id]);
    }
    for (int id = 0; id < VOICE_COUNT; ++id) {
        EXPECT_GE(voiceHandles[id], 0) << "voice " << id;
        sounds.insert(voiceHandles[id]);
    }
    EXPECT_EQ(sounds.size(), size_t(SOUND_COUNT) + size_t(VOICE_COUNT));

    // The tile codes past floor and wall point at the floor and slide cells.
    EXPECT_EQ(tileImages[2], imgFloor[3]);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tileImages[3 + i], imgSlide[i]) << "slide " << i;

    EXPECT_TRUE(LogLines().empty()) << LogLines().front();
}

TEST_F(AssetSlotsTest, MissingPictureFolderLeavesEveryPictureSlotEmptyAndNamesEachFile) {
    LinkMaterial({"SE", "CV"});
    // Slots left from an earlier start must not survive a failed load.
    for (const PictureSlot& p : kPictures)
        for (int i = 0; i < p.cells; ++i) p.slots[i] = 7;
    LoadGraphics();
    LoadSoundEffects();

    ClearScreen();
    for (const PictureSlot& p : kPictures) {
        SCOPED_TRACE(p.file);
        for (int i = 0; i < p.cells; ++i) {
            EXPECT_EQ(p.slots[i], -1) << "cell " << i;
            DrawImage(0, 0, p.slots[i], 1);  // draws nothing, and does not fail
        }
    }
    for (int code = 2; code < 7; ++code) EXPECT_EQ(tileImages[code], -1) << "tile " << code;
    for (int id = 0; id < SOUND_COUNT; ++id) EXPECT_GE(soundHandles[id], 0) << "sound " << id;
    EXPECT_FALSE(AnyPixelLit(0, 0, BACK_BUFFER_WIDTH, BACK_BUFFER_HEIGHT));

    std::vector<std::string> lines = LogLines();
    EXPECT_EQ(lines.size(), std::size(kPictures));
    for (const PictureSlot& p : kPictures) {
        std::string path = std::string("./material/graphic/") + p.file;
        bool named = false;
        for (const std::string& line : lines) named = named || line.find(path) != std::string::npos;
        EXPECT_TRUE(named) << path << " is not named in Log.txt";
    }
}

// Reads a PNG's colour type from its header: 6 (and 4) carry alpha.
int PngColourType(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(26);
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    if (!in || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return -1;
    return head[25];
}

TEST_F(AssetSlotsTest, ShippedPicturesHaveTheSizesAndAlphaTheirUseNeeds) {
    for (const PictureSlot& p : kPictures) {
        SCOPED_TRACE(p.file);
        std::filesystem::path path = kMaterial / "graphic" / p.file;
        Size s = SizeOf(LoadImageFile(path.c_str(), 0));
        if (p.cellWidth) {
            EXPECT_EQ(s.width, p.columns * p.cellWidth);
        }
        if (p.cellHeight) {
            EXPECT_EQ(s.height, p.rows * p.cellHeight);
        }
        if (path.extension() == ".png") {
            int type = PngColourType(path);
            EXPECT_TRUE(type == 2 || type == 6) << "colour type " << type;
            if (p.transparent) {
                EXPECT_EQ(type, 6) << "drawn transparent, so it needs alpha";
            }
        }
    }
    // The free sizes, against where the screens put them.
    Size maker = SizeOf(LoadImageFile((kMaterial / "graphic/morivane.png").c_str(), 0));
    EXPECT_TRUE(maker.width > 0 && maker.width <= 640 && maker.height > 0 && maker.height <= 480);
    for (const char* half : {"logo1.png", "logo2.png"}) {
        Size logo = SizeOf(LoadImageFile((kMaterial / "graphic" / half).c_str(), 0));
        EXPECT_TRUE(logo.width > 0 && logo.width <= 640 && logo.height > 0 && logo.height <= 240) << half;
    }
    // Centred on y 252, logo3 stays above the menu's first item at y 340.
    Size logo3 = SizeOf(LoadImageFile((kMaterial / "graphic/logo3.png").c_str(), 0));
    EXPECT_TRUE(logo3.width > 0 && logo3.width <= 640 && logo3.height > 0 && 252 + logo3.height / 2 <= 340);
    Size stageClear = SizeOf(LoadImageFile((kMaterial / "graphic/stageclear.png").c_str(), 0));
    EXPECT_TRUE(stageClear.height > 0 && 180 + stageClear.height <= 480);
    // The credits stack the three banners in the right half from y 150, with
    // three pairs of text lines between them, above the closing line at 425.
    int bannerHeights = 0;
    for (const char* banner : {"coralgate_bunner009.jpg", "pemo.png", "bana00.png"}) {
        Size b = SizeOf(LoadImageFile((kMaterial / "graphic" / banner).c_str(), 0));
        EXPECT_TRUE(b.width > 0 && b.width <= 320 && b.height > 0) << banner;
        bannerHeights += b.height;
    }
    EXPECT_LE(270 + bannerHeights, 425);
}

TEST_F(AssetSlotsTest, EffectsFadeOutByTheirLastFrame) {
    LinkMaterial({"graphic"});
    LoadGraphics();
    for (ImageHandle* effect : {imgEffect0, imgEffect1, imgEffect2, imgEffect3}) {
        ClearScreen();
        DrawImage(0, 0, effect[0], 1);
        EXPECT_TRUE(AnyPixelLit(0, 0, 192, 192)) << "the first frame shows";
        ClearScreen();
        DrawImage(0, 0, effect[19], 1);
        EXPECT_FALSE(AnyPixelLit(0, 0, 192, 192)) << "the last frame has faded out";
    }
}

}  // namespace
