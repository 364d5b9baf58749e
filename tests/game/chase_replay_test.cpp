// Replays through the headless runner on small fixture stages: a chaser
// going round a wall to the player; a shooter whose first fireball breaks the
// barricade shutting the player in, while a chaser cut off from the player
// stands waiting, and whose second fireball the player's ITEM06 sends back to
// fell it, after which the chaser comes in through the opened doorway.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/kelvara_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int KIND_ITEM06 = 12;
constexpr int KIND_ENEMY03 = 18;
constexpr int KIND_ENEMY06 = 21;
constexpr int KIND_BARRICADE = 22;
constexpr int KIND_FIREBALL = 24;
constexpr int KIND_EXPLOSION = 28;
constexpr int SCENE_GAME_OVER = 11;
constexpr int KNOCKED_AWAY = 3;

struct Listed {
    int kind;
    double x, y;
    int state;
};

// What the runner reported for one snapped frame.
struct Snap {
    int scene = -1;
    std::vector<Listed> objects;

    std::vector<Listed> OfKind(int kind) const {
        std::vector<Listed> found;
        for (const Listed& o : objects) {
            if (o.kind == kind) found.push_back(o);
        }
        return found;
    }
    // The one record of this kind; fails the test when there is not exactly one.
    Listed One(int kind) const {
        const std::vector<Listed> found = OfKind(kind);
        EXPECT_EQ(found.size(), 1u) << "records of kind " << kind;
        return found.empty() ? Listed{kind, -1, -1, -1} : found[0];
    }
};

using Grid = std::vector<std::string>;  // 64 rows of 64 digits

Grid WalledField() {
    Grid g(64, std::string(64, '0'));
    for (int i = 0; i < 64; ++i) g[0][i] = g[63][i] = g[i][0] = g[i][63] = '1';
    return g;
}

struct Placed {
    const char* kind;
    int col, row;
    int sense = 0, fire = 0;
};

class ChaseReplayTest : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        root =
            fs::temp_directory_path() / (std::string("kelvara-chase-") + info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "game" / "data" / "map");
        fs::create_directories(root / "game" / "data" / "object");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", root / "game" / "material");
    }
    void TearDown() override { fs::remove_all(root); }

    void WriteStage(const Grid& tiles, const Grid& obstacles, const std::vector<Placed>& objects) {
        const fs::path data = root / "game" / "data";
        std::ofstream tileFile(data / "map" / "MapData01.txt", std::ios::binary);
        for (const std::string& row : tiles) tileFile << row << '\n';
        std::ofstream obstacleFile(data / "map" / "JMapData01.txt", std::ios::binary);
        for (const std::string& row : obstacles) obstacleFile << row << '\n';
        std::ofstream out(data / "object" / "ObjectData01.txt", std::ios::binary);
        for (const Placed& o : objects) {
            out << "object\nKIND     = " << o.kind << "\nCOLUMN   = " << o.col << "\nROW      = " << o.row
                << "\nVECTOR   = VECTOR0\nKEY      = false\nWARP COL = 0\nWARP ROW = 0\nSENSE    = " << o.sense
                << "\nFIRE     = " << o.fire << '\n';
        }
    }

    // Runs the game through the opening into the stage (start chosen on
    // frame 445, the stage loaded on that frame) and returns the snapped
    // frames with their object lists.
    std::map<int, Snap> Play(const std::string& stageScript, int frames, const std::vector<int>& snaps) {
        std::string list;
        for (int f : snaps) list += (list.empty() ? "" : ",") + std::to_string(f);
        const RunResult run = RunKelvaraRun(
            root / "game", "1 none\n444 z\n445 none\n" + stageScript,
            "--frames " + std::to_string(frames) + " --snap " + list + " --objects --out '" + root.string() + "'",
            root);
        EXPECT_EQ(run.status, 0) << run.err;

        std::map<int, Snap> report;
        std::istringstream out(run.out);
        std::string line;
        Snap* current = nullptr;
        while (std::getline(out, line)) {
            int frame, scene, kind, state;
            double x, y;
            if (std::sscanf(line.c_str(), "frame=%d scene=%d", &frame, &scene) == 2) {
                current = &report[frame];
                current->scene = scene;
            } else if (current &&
                       std::sscanf(line.c_str(), "obj kind=%d x=%lf y=%lf state=%d", &kind, &x, &y, &state) == 4) {
                current->objects.push_back({kind, x, y, state});
            }
        }
        EXPECT_EQ(report.size(), snaps.size());
        return report;
    }
};

TEST_F(ChaseReplayTest, AChaserGoesRoundAWallToThePlayer) {
    // The player stands at (30, 30); a wall on column 26 from row 25 to 35
    // lies between it and the chaser at (22, 30).
    Grid tiles = WalledField();
    for (int row = 25; row <= 35; ++row) tiles[row][26] = '1';
    WriteStage(tiles, tiles, {{"PLAYER", 30, 30}, {"ENEMY03", 22, 30, 2000}});
    std::vector<int> frames;
    for (int f = 446; f <= 721; f += 5) frames.push_back(f);
    const std::map<int, Snap> snaps = Play("", 721, frames);

    // In its first frame it plans and heads up and to the right.
    const Listed first = snaps.at(446).One(KIND_ENEMY03);
    EXPECT_NEAR(first.x, 880 + 2.5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(first.y, 1200 - 2.5 / std::sqrt(2.0), 0.01);
    double highest = 1200;
    int hitFrame = 0;
    for (const auto& [frame, snap] : snaps) {
        const Listed chaser = snap.One(KIND_ENEMY03);
        // Its box never reaches into the wall.
        const bool overlapsWall =
            chaser.x + 39 >= 26 * 40 && chaser.x < 27 * 40 && chaser.y + 39 >= 25 * 40 && chaser.y < 36 * 40;
        EXPECT_FALSE(overlapsWall) << "frame " << frame << " at " << chaser.x << ", " << chaser.y;
        highest = std::min(highest, chaser.y);
        if (hitFrame == 0 && snap.scene == SCENE_GAME_OVER) hitFrame = frame;
    }
    // Round the wall's top end, row 24, and into the player, who is hit.
    EXPECT_EQ(highest, 24 * 40);
    ASSERT_NE(hitFrame, 0);
    // Coming down column 30 at 2.5 px a frame, it is first within 25 px
    // of the player at y 1177.5.
    EXPECT_EQ(hitFrame, 696);
    const Listed atHit = snaps.at(hitFrame).One(KIND_ENEMY03);
    EXPECT_EQ(atHit.x, 1200);
    EXPECT_EQ(atHit.y, 1177.5);
    // While the player flies off, the chaser stands where it touched it.
    const Listed last = snaps.at(721).One(KIND_ENEMY03);
    EXPECT_EQ(last.x, atHit.x);
    EXPECT_EQ(last.y, atHit.y);
}

TEST_F(ChaseReplayTest, AFireballBreaksTheBarricadeAndComesBackToFellItsShooter) {
    // The player at (30, 10) is shut in a one-cell box whose west side is a
    // barricade at (29, 10); ITEM06 lies under it. West along the row stands
    // the shooter at (22, 10), which fires at once; north-west the chaser at
    // (22, 4), which finds no path in.
    Grid tiles = WalledField();
    Grid obstacles = WalledField();
    for (auto [col, row] : {std::pair{29, 9}, {30, 9}, {31, 9}, {29, 11}, {30, 11}, {31, 11}, {31, 10}})
        tiles[row][col] = obstacles[row][col] = '1';
    obstacles[10][29] = '1';
    WriteStage(tiles, obstacles,
               {{"PLAYER", 30, 10},
                {"ITEM06", 30, 10},
                {"BARRICADE", 29, 10},
                {"ENEMY06", 22, 10, 400, 400},
                {"ENEMY03", 22, 4, 2000}});
    // The player turns west against the barricade, not moving.
    const std::map<int, Snap> snaps =
        Play("446 left\n449 none\n", 700, {446, 447, 470, 471, 472, 502, 503, 507, 508, 534, 535, 660, 670, 700});

    // Frame 446 the player takes ITEM06, which ends that frame's pass before
    // the enemies' turn.
    EXPECT_EQ(snaps.at(446).OfKind(KIND_ITEM06).size(), 1u);
    EXPECT_TRUE(snaps.at(446).OfKind(KIND_FIREBALL).empty());
    // Frame 447 the shooter fires, 8 px a frame east, and the fireball has
    // flown once: 7 px in, 40 px out, 8 px on.
    const Listed fired = snaps.at(447).One(KIND_FIREBALL);
    EXPECT_EQ(fired.x, 880 + 7 + 40 + 8);
    EXPECT_EQ(fired.y, 407);
    EXPECT_EQ(snaps.at(470).OfKind(KIND_BARRICADE).size(), 1u);
    // Frame 471 it comes within 35 px of the barricade, which breaks.
    EXPECT_TRUE(snaps.at(471).OfKind(KIND_BARRICADE).empty());
    EXPECT_TRUE(snaps.at(471).OfKind(KIND_FIREBALL).empty());
    EXPECT_EQ(snaps.at(471).OfKind(KIND_EXPLOSION).size(), 1u);
    // And the shooter fires again at once.
    EXPECT_EQ(snaps.at(472).One(KIND_FIREBALL).x, 935);

    // Frame 503 the fireball comes within 25 px of the player, who faces
    // west with ITEM06: it is sent back from one tile west of the player and
    // the weapon is used up.
    EXPECT_EQ(snaps.at(502).One(KIND_FIREBALL).x, 1175);
    const Listed sentBack = snaps.at(503).One(KIND_FIREBALL);
    EXPECT_EQ(sentBack.x, 1200 + 7 - 40);
    EXPECT_EQ(sentBack.y, 407);
    EXPECT_TRUE(snaps.at(503).OfKind(KIND_ITEM06).empty());
    EXPECT_EQ(snaps.at(503).One(KIND_ENEMY03).x, 880);

    // The chaser planned in frame 447, found nothing and waited 60 frames,
    // although the doorway opened in frame 471; frame 508 it plans again and
    // sets off.
    const Listed waiting = snaps.at(507).One(KIND_ENEMY03);
    EXPECT_EQ(waiting.x, 880);
    EXPECT_EQ(waiting.y, 160);
    const Listed setOff = snaps.at(508).One(KIND_ENEMY03);
    EXPECT_NEAR(setOff.x, 880 + 2.5 / std::sqrt(2.0), 0.01);
    EXPECT_NEAR(setOff.y, 160 + 2.5 / std::sqrt(2.0), 0.01);

    // Frame 535 the returning fireball reaches its shooter: felled.
    EXPECT_EQ(snaps.at(534).One(KIND_ENEMY06).state, 1);
    EXPECT_EQ(snaps.at(535).One(KIND_ENEMY06).state, KNOCKED_AWAY);
    EXPECT_TRUE(snaps.at(535).OfKind(KIND_FIREBALL).empty());

    // The chaser comes in through the doorway and touches the player, now
    // without a weapon: the player is hit and the chaser freezes there.
    EXPECT_NE(snaps.at(660).scene, SCENE_GAME_OVER);
    EXPECT_EQ(snaps.at(670).scene, SCENE_GAME_OVER);
    const Listed inside = snaps.at(670).One(KIND_ENEMY03);
    EXPECT_EQ(inside.y, 400);
    EXPECT_GT(inside.x, 29 * 40);
    const Listed still = snaps.at(700).One(KIND_ENEMY03);
    EXPECT_EQ(still.x, inside.x);
    EXPECT_EQ(still.y, inside.y);
}

}  // namespace
