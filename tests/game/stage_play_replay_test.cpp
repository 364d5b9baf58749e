// Stages won and lost by play: small fixture stages run through the headless
// runner with a fixed seed and an input script, the game's state read from
// its snap reports at the frames where the rules say something happens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shell/frame_loop.h"
#include "stage/game_object.h"
#include "support/kelvara_run.h"

namespace {

namespace fs = std::filesystem;

using Grid = std::array<std::array<int, 64>, 64>;

struct Record {
    std::string kind;
    int col, row;
    std::string vector = "VECTOR0";  // patrols that stand still
    bool key = false;
    int warpCol = 0, warpRow = 0;
};

struct Stage {
    Grid obstacles{};
    std::vector<Record> records;

    Stage() {
        for (int i = 0; i < 64; ++i) obstacles[0][i] = obstacles[63][i] = obstacles[i][0] = obstacles[i][63] = 1;
    }
    void Wall(int col1, int row1, int col2, int row2) {
        for (int r = row1; r <= row2; ++r)
            for (int c = col1; c <= col2; ++c) obstacles[r][c] = 1;
    }
};

void WriteGrid(const fs::path& path, const Grid& grid) {
    std::ofstream out(path, std::ios::binary);
    for (const auto& row : grid) {
        for (int v : row) out << static_cast<char>('0' + v);
        out << '\n';
    }
}

// The key overlay is made with kind 0.
constexpr int KEY_OVERLAY = 0;

// One snap's report: its head line and the object list, in list order.
struct Snap {
    int scene = -1, stage = 0;
    std::string player;                                // "X,Y state=K"
    std::vector<std::pair<int, std::string>> objects;  // kind, "x=X y=Y state=S"

    int Count(int kind) const {
        int n = 0;
        for (const auto& o : objects) n += o.first == kind;
        return n;
    }
    // The first record of the kind, or "" when there is none.
    std::string Find(int kind) const {
        for (const auto& o : objects)
            if (o.first == kind) return o.second;
        return "";
    }
    int StateOf(int kind) const {
        const std::string found = Find(kind);
        return found.empty() ? -1 : std::stoi(found.substr(found.rfind('=') + 1));
    }
    // What the list holds behind the player: its held items and the effects.
    std::vector<int> KindsAfterPlayer() const {
        std::vector<int> kinds;
        bool after = false;
        for (const auto& o : objects) {
            if (after) kinds.push_back(o.first);
            after = after || o.first == PLAYER;
        }
        return kinds;
    }
};

using Replay = std::map<int, Snap>;

Replay Parse(const std::string& out) {
    Replay replay;
    std::istringstream lines(out);
    Snap* snap = nullptr;
    for (std::string line; std::getline(lines, line);) {
        int frame, scene, stage, kind;
        char rest[128] = "";
        if (std::sscanf(line.c_str(), "frame=%d scene=%d stage=%d player=%127[^\n]", &frame, &scene, &stage, rest) >=
            3) {
            snap = &replay[frame];
            snap->scene = scene;
            snap->stage = stage;
            snap->player = rest;
        } else if (snap != nullptr && std::sscanf(line.c_str(), "obj kind=%d %127[^\n]", &kind, rest) == 2) {
            snap->objects.emplace_back(kind, rest);
        }
    }
    return replay;
}

std::string List(std::initializer_list<int> frames) {
    std::string list;
    for (int f : frames) list += (list.empty() ? "" : ",") + std::to_string(f);
    return list;
}

class StagePlayReplay : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        root =
            fs::temp_directory_path() / (std::string("kelvara-play-") + info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "game" / "data" / "map");
        fs::create_directories(root / "game" / "data" / "object");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", root / "game" / "material");
    }
    void TearDown() override { fs::remove_all(root); }

    // The stage's tile map is plain floor walled where its obstacle map is.
    void WriteStage(int number, const Stage& stage) {
        Grid tiles{};
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c) tiles[r][c] = stage.obstacles[r][c] == 1 ? 1 : 0;
        char name[64];
        std::snprintf(name, sizeof name, "data/map/MapData%02d.txt", number);
        WriteGrid(root / "game" / name, tiles);
        std::snprintf(name, sizeof name, "data/map/JMapData%02d.txt", number);
        WriteGrid(root / "game" / name, stage.obstacles);
        std::snprintf(name, sizeof name, "data/object/ObjectData%02d.txt", number);
        std::ofstream out(root / "game" / name, std::ios::binary);
        for (const Record& r : stage.records) {
            out << "object\n"
                << "KIND     = " << r.kind << '\n'
                << "COLUMN   = " << r.col << '\n'
                << "ROW      = " << r.row << '\n'
                << "VECTOR   = " << r.vector << '\n'
                << "KEY      = " << (r.key ? "true" : "false") << '\n'
                << "WARP COL = " << r.warpCol << '\n'
                << "WARP ROW = " << r.warpRow << '\n'
                << "SENSE    = 0\n"
                << "FIRE     = 0\n";
        }
    }

    std::string Run(const std::string& script, const std::string& options) {
        const RunResult result = RunKelvaraRun(root / "game", script, options + " --out '" + root.string() + "'", root);
        EXPECT_EQ(result.status, 0) << result.err;
        return result.out;
    }
};

// Three rooms. The first holds the player, the weapon of the enemy that
// carries the key, and the locked door in the wall at column 15. Beyond the
// door a warp leads into the walled-off south-east, with the second weapon,
// its enemy, the sealed exit in the wall at column 28 and the stairs.
Stage WinnableStage() {
    Stage s;
    s.Wall(15, 1, 15, 62);   // the locked door's wall
    s.Wall(16, 30, 62, 30);  // the south-east is reached only by the warp
    s.Wall(28, 31, 28, 62);  // the sealed exit's wall
    s.obstacles[10][15] = 2;
    s.obstacles[40][28] = 2;
    s.records = {
        {"STAIRS", 31, 40},
        {"WORP0", 18, 10, "VECTOR0", false, 20, 40},
        {"DOOR1", 15, 10},
        {"DOOR0", 28, 40},
        {"ITEM00", 5, 10},
        {"ITEM01", 22, 40},
        {"ENEMY00", 8, 10, "VECTOR0", true},
        {"ENEMY01", 25, 40},
        {"PLAYER", 3, 10},
    };
    return s;
}

// The lost stage: a wrong weapon on the way to a patrol standing still.
Stage LosableStage() {
    Stage s;
    s.records = {
        {"ITEM01", 5, 10},
        {"ENEMY00", 8, 10},
        {"PLAYER", 3, 10},
    };
    return s;
}

// The opening runs 442 frames; Z read by the menu's pass 445 starts the
// stage, whose load presents frame 445; the caption shows from 446 to 625.
const char* const STILL_UNTIL_PLAY = "1 none\n444 z\n445 none\n";

TEST_F(StagePlayReplay, AStageIsWonByPlayAndButtonALoadsTheNext) {
    WriteStage(1, WinnableStage());
    WriteStage(2, WinnableStage());
    // Right from the first frame of play (the caption's 180 end with 625)
    // until the stairs; then button A on the stage-clear screen.
    const std::string script = std::string(STILL_UNTIL_PLAY) + "626 right\n860 none\n880 z\n881 none\n";
    Replay r =
        Parse(Run(script, "--frames 881 --objects --snap " + List({639, 640, 641, 663, 664, 716, 717, 746, 747, 783,
                                                                   784, 805, 809, 810, 835, 836, 880, 881})));

    // The weapon is taken at 15 px; the pass ends with it, so the player,
    // after the item in the list, stands still that frame. Its copy circles
    // the player, behind it in the list.
    EXPECT_EQ(r[639].Count(ITEM00), 1);
    EXPECT_EQ(r[640].player, "185.00,400.00 state=1");
    EXPECT_EQ(r[640].KindsAfterPlayer(), (std::vector<int>{ITEM00, EFFECT_PICKUP}));
    EXPECT_EQ(r[641].player, "190.00,400.00 state=1");

    // The key carrier falls at 20 px: the weapon is spent, the key passes.
    EXPECT_EQ(r[663].StateOf(ENEMY00), 1);
    EXPECT_EQ(r[664].StateOf(ENEMY00), 3);
    EXPECT_EQ(r[664].KindsAfterPlayer(), (std::vector<int>{KEY_OVERLAY, EFFECT_PICKUP, EFFECT_HIT, EFFECT_PICKUP}));
    EXPECT_EQ(r[664].Count(ITEM00), 0);

    // Stopped by the locked door's cell, the player opens it with the key in
    // the next frame, which ends the pass before the player moves.
    EXPECT_EQ(r[716].player, "560.00,400.00 state=1");
    EXPECT_EQ(r[716].Count(DOOR1), 1);
    EXPECT_EQ(r[717].Count(DOOR1), 0);
    EXPECT_TRUE(r[717].KindsAfterPlayer().empty());
    EXPECT_EQ(r[717].player, "560.00,400.00 state=1");

    // 15 px from the warp: over to column 20, row 40, and a step on.
    EXPECT_EQ(r[746].player, "705.00,400.00 state=1");
    EXPECT_EQ(r[747].player, "805.00,1600.00 state=1");
    EXPECT_EQ(r[747].KindsAfterPlayer(), (std::vector<int>{EFFECT_WARP}));

    // The second weapon, then its enemy, the last: the seal breaks.
    EXPECT_EQ(r[783].Count(DOOR0), 1);
    EXPECT_EQ(r[783].scene, SCENE_PLAY);
    EXPECT_EQ(r[784].scene, SCENE_SEAL_BROKEN);
    EXPECT_EQ(r[784].StateOf(ENEMY01), 3);
    EXPECT_EQ(r[784].Count(DOOR0), 0);
    EXPECT_EQ(r[784].Find(DOOR0_OPEN), "x=1120.00 y=1600.00 state=0");
    // The flash lasts 26 frames while the player walks on; within 39 px the
    // opened seal is taken away.
    EXPECT_EQ(r[805].Count(DOOR0_OPEN), 0);
    EXPECT_EQ(r[809].scene, SCENE_SEAL_BROKEN);
    EXPECT_EQ(r[810].scene, SCENE_PLAY);

    // Through the exit to the stairs: 5 px away clears the stage.
    EXPECT_EQ(r[835].player, "1235.00,1600.00 state=1");
    EXPECT_EQ(r[835].scene, SCENE_PLAY);
    EXPECT_EQ(r[836].scene, SCENE_STAGE_CLEAR);
    EXPECT_EQ(r[880].scene, SCENE_STAGE_CLEAR);
    EXPECT_EQ(r[880].player, "1240.00,1600.00 state=1");

    // Button A: the next stage, loaded from its own files.
    EXPECT_EQ(r[881].scene, SCENE_STAGE_INTRO);
    EXPECT_EQ(r[881].stage, 2);
    EXPECT_EQ(r[881].player, "120.00,400.00 state=1");
    EXPECT_EQ(r[881].objects.size(), WinnableStage().records.size());
}

TEST_F(StagePlayReplay, AHitLosesTheStageAndButtonARetriesIt) {
    WriteStage(1, LosableStage());
    const std::string script = std::string(STILL_UNTIL_PLAY) + "626 right\n700 none\n760 z\n761 none\n";
    Replay r = Parse(Run(script, "--frames 761 --objects --snap " + List({650, 663, 664, 760, 761})));

    // The wrong weapon is picked up on the way.
    EXPECT_EQ(r[650].KindsAfterPlayer().front(), ITEM01);
    // The patrol is met at 20 px: the player is hit and flies off, its
    // weapon dropped; the game-over caption shows.
    EXPECT_EQ(r[663].player, "300.00,400.00 state=1");
    EXPECT_EQ(r[663].scene, SCENE_PLAY);
    EXPECT_EQ(r[664].scene, SCENE_GAME_OVER);
    EXPECT_EQ(r[664].StateOf(PLAYER), 3);
    EXPECT_EQ(r[664].StateOf(ENEMY00), 1);
    EXPECT_EQ(r[664].Count(ITEM01), 0);
    EXPECT_EQ(r[760].scene, SCENE_GAME_OVER);
    EXPECT_EQ(r[760].StateOf(PLAYER), 3);

    // Button A rebuilds the stage as it was loaded and shows its caption.
    EXPECT_EQ(r[761].scene, SCENE_STAGE_INTRO);
    EXPECT_EQ(r[761].player, "120.00,400.00 state=1");
    EXPECT_EQ(r[761].Find(ITEM01), "x=200.00 y=400.00 state=1");
    EXPECT_EQ(r[761].Find(ENEMY00), "x=320.00 y=400.00 state=1");
    EXPECT_EQ(r[761].objects.size(), 3u);
}

}  // namespace
