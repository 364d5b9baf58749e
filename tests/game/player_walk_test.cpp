// The player walked through the headless runner on small stages written in
// the test: into and along walls, round a wall's end, stopped in a corner,
// carried over a chain of arrows, refused against one, stone shoes that
// break on leaving slippery floor, and the gone player far below the field.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "stage/stage_fixture.h"

namespace {

namespace fs = std::filesystem;
using stage_fixture::Grid;
using stage_fixture::ObjectLine;

// The menu chooses start in pass 445; keys held from frame F move the player
// in pass F + 1, and the snap of frame F shows where pass F left it.
const char* const START = "1 none\n444 z\n445 none\n";

struct CellAt {
    int row, col;
};
struct TileCell {
    int row, col, code;
};

struct Snap {
    std::string player;  // "X,Y"
    std::string state;
    std::vector<std::string> objects;  // "obj ..." lines
};

class PlayerWalkTest : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        root =
            fs::temp_directory_path() / (std::string("kelvara-walk-") + info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "game");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", root / "game" / "material");
    }
    void TearDown() override { fs::remove_all(root); }

    // A walled field with the player on cell (10, 10), at (400, 400); walls
    // stand in both maps, arrows in the tile map only.
    void WriteStage(int stage, const std::vector<CellAt>& walls, const std::vector<TileCell>& arrows,
                    std::vector<ObjectLine> objects = {}) {
        Grid tiles = stage_fixture::WalledTiles();
        Grid obstacles = stage_fixture::WalledTiles();
        for (CellAt w : walls) tiles[w.row][w.col] = obstacles[w.row][w.col] = 1;
        for (TileCell a : arrows) tiles[a.row][a.col] = a.code;
        objects.insert(objects.begin(), {{"STAIRS", 50, 50}, {"PLAYER", 10, 10}});
        stage_fixture::WriteStage(root / "game", stage, tiles, obstacles, objects);
    }

    // Plays the stage with the keys of script after the start and returns
    // the snaps of the frames asked for, by frame.
    std::map<int, Snap> Play(int stage, const std::string& script, const std::vector<int>& frames) {
        std::ofstream(root / "script.txt") << START << script;
        std::string snaps;
        for (int f : frames) snaps += (snaps.empty() ? "" : ",") + std::to_string(f);
        fs::path runner = fs::path(KELVARA_BINARY_DIR) / "tools" / "kelvara-run" / "kelvara-run";
        std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + runner.string() + "' --dir '" +
                              (root / "game").string() + "' --script '" + (root / "script.txt").string() +
                              "' --objects --stage " + std::to_string(stage) + " --frames " +
                              std::to_string(frames.back()) + " --snap " + snaps + " --out '" +
                              (root / "snaps").string() + "' >'" + (root / "out.txt").string() + "' 2>/dev/null";
        int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
        std::map<int, Snap> result;
        std::ifstream out(root / "out.txt");
        std::string line;
        Snap* current = nullptr;
        while (std::getline(out, line)) {
            if (line.rfind("frame=", 0) == 0) {
                current = &result[std::stoi(line.substr(6))];
                const size_t at = line.find(" player=");
                if (at != std::string::npos) current->player = line.substr(at + 8, line.find(' ', at + 8) - at - 8);
                const size_t state = line.find(" state=");
                if (state != std::string::npos) current->state = line.substr(state + 7);
            } else if (line.rfind("obj ", 0) == 0 && current) {
                current->objects.push_back(line);
            }
        }
        return result;
    }
};

struct Expect {
    int frame;
    const char* player;
};

void ExpectPlayer(const std::map<int, Snap>& snaps, const std::vector<Expect>& expected) {
    for (const Expect& e : expected) {
        auto found = snaps.find(e.frame);
        ASSERT_NE(found, snaps.end()) << "frame " << e.frame;
        EXPECT_EQ(found->second.player, e.player) << "frame " << e.frame;
    }
}

std::vector<int> FramesOf(const std::vector<Expect>& expected) {
    std::vector<int> frames;
    for (const Expect& e : expected) frames.push_back(e.frame);
    return frames;
}

TEST_F(PlayerWalkTest, IntoAWallAlongItAndRoundItsEnd) {
    // A wall at the left over column 8, rows 6 to 12.
    WriteStage(3, {{6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {11, 8}, {12, 8}}, {});
    // clang-format off
    const std::vector<Expect> expected = {
        {454, "360.00,400.00"},  // walked left onto the wall
        {459, "360.00,400.00"},  // pushing on, still
        {461, "360.00,400.00"},  // up-left pressed: the stop lets go, a still frame
        {462, "360.00,396.46"},  // the diagonal, pushed back out of the wall
        {470, "360.00,356.46"},  // sliding up along it at 5 px a frame
        {501, "360.00,201.46"},
        {502, "350.00,200.00"},  // past its end: lined up with the lane, then on
        {503, "346.46,196.46"},  // and the diagonal walk again
    };
    // clang-format on
    ExpectPlayer(Play(3, "446 left\n460 up left\n", FramesOf(expected)), expected);
}

TEST_F(PlayerWalkTest, SlidingIntoACornerStopsFlush) {
    // The same wall with a ceiling over the two cells right of its top.
    WriteStage(2, {{5, 8}, {6, 8}, {7, 8}, {8, 8}, {9, 8}, {10, 8}, {11, 8}, {5, 9}, {5, 10}}, {});
    const std::vector<Expect> expected = {
        {492, "360.00,246.46"},
        {493, "360.00,241.46"},
        {494, "360.00,240.00"},  // the last step only up to the ceiling
        {520, "360.00,240.00"},
    };
    ExpectPlayer(Play(2, "446 left\n460 up left\n", FramesOf(expected)), expected);
}

TEST_F(PlayerWalkTest, CarriedOverAChainOfArrowsWithAStillFrameBetween) {
    WriteStage(4, {}, {{10, 12, TILE_SLIDE_RIGHT}, {10, 13, TILE_SLIDE_RIGHT}, {10, 14, TILE_SLIDE_RIGHT}});
    // clang-format off
    const std::vector<Expect> expected = {
        {455, "445.00,400.00"},  // the right edge's middle on the first arrow
        {456, "445.00,400.00"},  // the slide starts
        {457, "452.50,400.00"},  // and runs whatever is pressed
        {466, "520.00,400.00"},  // over its target's edge onto more arrow: kept
        {467, "520.00,400.00"},  // the next slide starts
        {473, "565.00,400.00"},
        {474, "565.00,400.00"},
        {479, "600.00,400.00"},  // off the last arrow, snapped to the cell's edge
        {485, "600.00,400.00"},  // the walk was let go during the slide
    };
    // clang-format on
    ExpectPlayer(Play(4, "446 right\n460 none\n", FramesOf(expected)), expected);
}

TEST_F(PlayerWalkTest, RefusedAgainstAnArrow) {
    WriteStage(5, {}, {{10, 7, TILE_SLIDE_RIGHT}});
    const std::vector<Expect> expected = {
        {461, "325.00,400.00"},
        {462, "320.00,400.00"},  // flush against the arrow, not on it
        {470, "320.00,400.00"},
        {490, "320.00,400.00"},
    };
    ExpectPlayer(Play(5, "446 left\n", FramesOf(expected)), expected);
}

TEST_F(PlayerWalkTest, StoneShoesCrossAnArrowAndBreakLeavingIt) {
    // The shoes lie on the way to an arrow carrying up.
    WriteStage(6, {}, {{10, 15, TILE_SLIDE_UP}}, {{"ITEM08", 12, 10}});
    WriteStage(7, {}, {{10, 15, TILE_SLIDE_UP}});
    auto shoesListed = [](const Snap& snap) {
        for (const std::string& o : snap.objects)
            if (o.find("kind=14 ") != std::string::npos) return true;
        return false;
    };
    std::map<int, Snap> shod = Play(6, "446 right\n", {470, 494, 495, 500});
    EXPECT_EQ(shod[470].player, "520.00,400.00");
    EXPECT_TRUE(shoesListed(shod[470])) << "picked up and held";
    EXPECT_EQ(shod[494].player, "640.00,400.00");  // over the arrow, not carried
    EXPECT_TRUE(shoesListed(shod[494]));
    EXPECT_EQ(shod[495].player, "645.00,400.00");  // off it: the shoes are gone
    EXPECT_FALSE(shoesListed(shod[495]));
    EXPECT_FALSE(shoesListed(shod[500]));

    std::map<int, Snap> bare = Play(7, "446 right\n", {494});
    EXPECT_NE(bare[494].player.substr(7), "400.00") << "without shoes the arrow carries the player up";
}

TEST_F(PlayerWalkTest, TheGonePlayerStaysWhereItsFlightEnded) {
    // Hit by a patrol while walking right, and still holding right once gone:
    // far below the field every cell reads as a wall.
    WriteStage(8, {}, {}, {{"ENEMY00", 14, 10}});
    std::map<int, Snap> snaps = Play(8, "446 right\n", {470, 620, 700, 800});
    EXPECT_EQ(snaps[470].state, "1");
    EXPECT_EQ(snaps[620].state, "0");
    const double y = std::stod(snaps[620].player.substr(snaps[620].player.find(',') + 1));
    EXPECT_GT(y, 2560) << "below the field";
    EXPECT_EQ(snaps[700].player, snaps[620].player);
    EXPECT_EQ(snaps[800].player, snaps[620].player);
}

}  // namespace
