// A run-time folder for the stage tests: a small stage written in the test,
// solid-colour pictures by which the back buffer tells what was drawn where,
// and the real kit started headless on it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "shell/asset_slots.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/input.h"
#include "shell/shell_reset.h"
#include "stage/game_object.h"
#include "stage/stage_files.h"
#include "stage/stage_load.h"
#include "stage/stage_reset.h"
#include "stage/stage_scenes.h"
#include "stage/world_drawing.h"
#include "support/headless_kit.h"
#include "support/picture_files.h"
#include "support/sound_files.h"

namespace stage_fixture {

struct Rgb {
    int r, g, b;
};

// Colours exact in RGB 5-6-5, none of them white, so caption text stands out.
constexpr Rgb BACKGROUND0{0, 0, 96};
constexpr Rgb BACKGROUND1{0, 0, 160};
constexpr Rgb FLOOR_AREA[3] = {{64, 96, 64}, {96, 64, 64}, {64, 64, 96}};
constexpr Rgb SEE_THROUGH{200, 200, 0};
constexpr Rgb WALL_AREA[3] = {{128, 128, 128}, {136, 120, 112}, {112, 120, 136}};
constexpr Rgb STAIRS_COLOR{184, 0, 184};
constexpr Rgb STAGE_CLEAR_COLOR{248, 0, 0};
constexpr Rgb ITEM_BASE{0, 200, 0};  // cell i adds 8 * i to red

inline Rgb PlayerCell(int cell) { return {16 + 24 * cell, 240, 16}; }
inline Rgb ItemCell(int cell) { return {ITEM_BASE.r + 8 * cell, ITEM_BASE.g, ITEM_BASE.b}; }

inline uint16_t Pixel565(Rgb c) { return static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)); }

// A sheet of solid cells laid out left to right, top to bottom. A cell's
// colour with alpha 0 on its left half when clearLeft is set.
struct Cell {
    Rgb color;
    bool clearLeft = false;
};

inline void WriteSheet(const std::filesystem::path& path, int columns, int rows, int cellWidth, int cellHeight,
                       const std::vector<Cell>& cells) {
    const int width = columns * cellWidth, height = rows * cellHeight;
    std::vector<uint8_t> rgba(width * height * 4, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t index = (y / cellHeight) * columns + x / cellWidth;
            if (index >= cells.size()) continue;
            const Cell& cell = cells[index];
            uint8_t* p = &rgba[(y * width + x) * 4];
            p[0] = cell.color.r;
            p[1] = cell.color.g;
            p[2] = cell.color.b;
            p[3] = cell.clearLeft && x % cellWidth < cellWidth / 2 ? 0 : 255;
        }
    }
    WriteRgbaPng(path, width, height, rgba);
}

inline void WriteMaterial(const std::filesystem::path& root) {
    const auto g = root / "material" / "graphic";
    std::filesystem::create_directories(g);
    WriteSheet(g / "bg01.png", 2, 1, 80, 80, {{BACKGROUND0}, {BACKGROUND1}});
    WriteSheet(g / "bg02.png", 2, 1, 80, 80, {{BACKGROUND0}, {BACKGROUND1}});
    WriteSheet(g / "bg03.png", 2, 1, 80, 80, {{BACKGROUND0}, {BACKGROUND1}});
    WriteSheet(g / "floor.png", 4, 1, 40, 40, {{FLOOR_AREA[0]}, {FLOOR_AREA[1]}, {FLOOR_AREA[2]}, {SEE_THROUGH, true}});
    WriteSheet(g / "wall.png", 3, 1, 40, 40, {{WALL_AREA[0]}, {WALL_AREA[1]}, {WALL_AREA[2]}});
    WriteSheet(g / "stairs.png", 1, 1, 40, 40, {{STAIRS_COLOR}});
    std::vector<Cell> player, items;
    for (int i = 0; i < 8; ++i) player.push_back({PlayerCell(i)});
    for (int i = 0; i < 9; ++i) items.push_back({ItemCell(i)});
    WriteSheet(g / "player.png", 4, 2, 40, 40, player);
    WriteSheet(g / "item.png", 9, 1, 40, 40, items);
    WriteSheet(g / "stageclear.png", 1, 1, 480, 120, {{STAGE_CLEAR_COLOR}});
    for (const char* tune : {"area1.mp3", "area2.mp3", "area3.mp3"})
        WriteSilentMp3(root / "material" / "BGM" / tune, 1000);
}

// ---- Stage files ----

using Grid = std::array<std::array<int, 64>, 64>;

inline void WriteGrid(const std::filesystem::path& path, const Grid& grid) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& row : grid) {
        for (int v : row) out << static_cast<char>('0' + v);
        out << '\n';
    }
}

struct ObjectLine {
    std::string kind;
    int col, row;
    std::string vector = "VECTOR0";
    bool key = false;
};

inline void WriteObjects(const std::filesystem::path& path, const std::vector<ObjectLine>& objects) {
    std::ofstream out(path, std::ios::binary);
    for (const ObjectLine& o : objects) {
        out << "object\n"
            << "KIND     = " << o.kind << '\n'
            << "COLUMN   = " << o.col << '\n'
            << "ROW      = " << o.row << '\n'
            << "VECTOR   = " << o.vector << '\n'
            << "KEY      = " << (o.key ? "true" : "false") << '\n'
            << "WARP COL = 0\n"
            << "WARP ROW = 0\n"
            << "SENSE    = 0\n"
            << "FIRE     = 0\n";
    }
}

// A walled 64 x 64 field of floor: the tile map and the obstacle map.
inline Grid WalledTiles() {
    Grid g{};
    for (int i = 0; i < 64; ++i) g[0][i] = g[63][i] = g[i][0] = g[i][63] = 1;
    return g;
}

inline void WriteStage(const std::filesystem::path& root, int stage, const Grid& tiles, const Grid& obstacles,
                       const std::vector<ObjectLine>& objects) {
    char name[64];
    std::filesystem::create_directories(root / "data" / "map");
    std::filesystem::create_directories(root / "data" / "object");
    std::snprintf(name, sizeof name, "MapData%02d.txt", stage);
    WriteGrid(root / "data" / "map" / name, tiles);
    std::snprintf(name, sizeof name, "JMapData%02d.txt", stage);
    WriteGrid(root / "data" / "map" / name, obstacles);
    std::snprintf(name, sizeof name, "ObjectData%02d.txt", stage);
    WriteObjects(root / "data" / "object" / name, objects);
}

// The default fixture stage: a walled field with the player at (10, 10).
inline const std::vector<ObjectLine>& DefaultObjects() {
    static const std::vector<ObjectLine> objects = {
        {"STAIRS", 12, 10},
        {"PLAYER", 10, 10},
    };
    return objects;
}

// The stage's scenes as the game's table holds them; the others stand still.
inline void StandStill() {}
inline SceneFunction stageScenes[SCENE_COUNT] = {
    StandStill,       // SCENE_LOGO
    StandStill,       // SCENE_TITLE_SHATTER
    StandStill,       // SCENE_LOGO_SLIDE
    StandStill,       // SCENE_LOGO_ZOOM
    StandStill,       // SCENE_TITLE_MENU
    StandStill,       // SCENE_MANUAL
    SceneStageLoad,   // SCENE_STAGE_LOAD
    SceneStageIntro,  // SCENE_STAGE_INTRO
    ScenePlay,        // SCENE_PLAY
    SceneSealBroken,  // SCENE_SEAL_BROKEN
    SceneStageClear,  // SCENE_STAGE_CLEAR
    SceneGameOver,    // SCENE_GAME_OVER
    StandStill,       // SCENE_ENDING
};

}  // namespace stage_fixture

// Starts the kit once per test program in a fresh run-time folder, and puts
// the game's globals back to a known start before every test.
class StageSceneTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        char pattern[] = "/tmp/kelvara-stage-XXXXXX";
        root() = mkdtemp(pattern);
        stage_fixture::WriteMaterial(root());
        previousFolder() = std::filesystem::current_path();
        std::filesystem::current_path(root());
        ConfigureKitStart(HeadlessOptions(7));
        ASSERT_EQ(InitializeKit(), 0);
        SelectDrawTarget(TARGET_BACK_BUFFER);
        InitGame();
    }

    static void TearDownTestSuite() {
        ReleaseObjectList();
        ShutdownKit();
        ResetKitStartOptions();
        std::filesystem::current_path(previousFolder());
        std::error_code ignored;
        std::filesystem::remove_all(root(), ignored);
    }

    static std::filesystem::path& root() {
        static std::filesystem::path path;
        return path;
    }
    static std::filesystem::path& previousFolder() {
        static std::filesystem::path path;
        return path;
    }

protected:
    void SetUp() override {
        ResetShellState();
        ResetStageState();
        SetBlendMode(BLEND_NONE, 255);
        SetDrawBrightness(255, 255, 255);
        StopMusicPlayback();
    }

    // Writes the stage and loads it as the stage-load scene does.
    void LoadStage(const std::vector<stage_fixture::ObjectLine>& objects = stage_fixture::DefaultObjects(),
                   const stage_fixture::Grid& tiles = stage_fixture::WalledTiles(),
                   const stage_fixture::Grid& obstacles = stage_fixture::WalledTiles(), int stage = 1) {
        stage_fixture::WriteStage(root(), stage, tiles, obstacles, objects);
        currentStage = stage;
        currentScene = SCENE_STAGE_LOAD;
        SceneStageLoad();
    }

    // One pass of the current scene with the given button A and Esc states,
    // the screen cleared first as the frame loop does.
    void RunFrame(int a = BUTTON_IDLE, int escape = BUTTON_IDLE) {
        buttonA = a;
        currentKeys[KEY_ESCAPE] = static_cast<unsigned char>(escape);
        if (currentScene != SCENE_STAGE_LOAD) ClearScreen();
        stage_fixture::stageScenes[currentScene]();
    }

    static bool Is(int x, int y, stage_fixture::Rgb color) {
        return BackBufferPixel(x, y) == stage_fixture::Pixel565(color);
    }

    static GameObject* Find(int kind) {
        for (GameObject* o = objectListHead; o != nullptr; o = o->next) {
            if (o->kind == kind) return o;
        }
        return nullptr;
    }
};
