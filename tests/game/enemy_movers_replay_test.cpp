// Replays of the walking and homing enemies through the headless runner:
// small stages drawn here, the game's own start into them, and the enemies'
// positions read from the runner's object lines.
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

namespace {

namespace fs = std::filesystem;

// The opening runs 442 frames; Z held from frame 444 starts the game, whose
// stage load presents frame 445. From frame 446 on every presented frame is
// one frame of the enemies' behaviours (the caption runs them too), so an
// enemy's frame f is presented frame 445 + f.
constexpr int LOAD_FRAME = 445;
const char* const START_SCRIPT = "1 none\n444 z\n445 none\n";

struct Placed {
    const char* kind;
    int col, row;
    const char* vector;
    int sense = 0;
};

struct Sighting {
    int kind;
    double x, y;
    int state;
};

// What the runner reported at one snapped frame.
struct Report {
    int scene = -1;
    std::string player;             // "X,Y state=S"
    std::vector<Sighting> enemies;  // in list order
};

class EnemyMoversReplayTest : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               (std::string("kelvara-movers-") + info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "game" / "data" / "map");
        fs::create_directories(root / "game" / "data" / "object");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", root / "game" / "material");
    }
    void TearDown() override { fs::remove_all(root); }

    // Stage 1 drawn from its top-left corner; every cell not drawn is wall.
    // '#' wall, '.' floor, '>' '<' '^' 'v' slippery floor by its arrow.
    void WriteStage(const std::vector<std::string>& drawing, const std::vector<Placed>& objects) {
        std::vector<std::string> tiles(64, std::string(64, '1')), obstacles = tiles;
        const std::string codes = "#.><^v", tileDigits = "103456", obstacleDigits = "100000";
        for (size_t row = 0; row < drawing.size(); ++row) {
            for (size_t col = 0; col < drawing[row].size(); ++col) {
                const size_t code = codes.find(drawing[row][col]);
                ASSERT_NE(code, std::string::npos) << "row " << row << " col " << col;
                tiles[row][col] = tileDigits[code];
                obstacles[row][col] = obstacleDigits[code];
            }
        }
        std::ofstream tileFile(root / "game" / "data" / "map" / "MapData01.txt", std::ios::binary);
        std::ofstream obstacleFile(root / "game" / "data" / "map" / "JMapData01.txt", std::ios::binary);
        for (int row = 0; row < 64; ++row) {
            tileFile << tiles[row] << '\n';
            obstacleFile << obstacles[row] << '\n';
        }
        std::ofstream objectFile(root / "game" / "data" / "object" / "ObjectData01.txt", std::ios::binary);
        for (const Placed& o : objects) {
            objectFile << "object\nKIND     = " << o.kind << "\nCOLUMN   = " << o.col << "\nROW      = " << o.row
                       << "\nVECTOR   = " << o.vector
                       << "\nKEY      = false\nWARP COL = 0\nWARP ROW = 0\nSENSE    = " << o.sense
                       << "\nFIRE     = 0\n";
        }
    }

    // Plays the stage from the title menu and reports the enemies at each
    // of their frames asked for.
    std::map<int, Report> Replay(const std::vector<int>& enemyFrames) {
        std::string snaps;
        int last = 0;
        for (int f : enemyFrames) {
            snaps += (snaps.empty() ? "" : ",") + std::to_string(LOAD_FRAME + f);
            last = std::max(last, LOAD_FRAME + f);
        }
        std::ofstream(root / "script.txt") << START_SCRIPT;
        const fs::path runner = fs::path(KELVARA_BINARY_DIR) / "tools" / "kelvara-run" / "kelvara-run";
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + runner.string() + "' --dir '" +
                                    (root / "game").string() + "' --script '" + (root / "script.txt").string() +
                                    "' --frames " + std::to_string(last) + " --snap " + snaps + " --objects --out '" +
                                    root.string() + "' >'" + (root / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

        std::map<int, Report> reports;
        std::ifstream out(root / "out.txt");
        Report* current = nullptr;
        for (std::string line; std::getline(out, line);) {
            int frame, scene, stage, kind, state;
            double x, y;
            char player[64] = "";
            if (std::sscanf(line.c_str(), "frame=%d scene=%d stage=%d player=%63[^\n]", &frame, &scene, &stage,
                            player) >= 3) {
                current = &reports[frame - LOAD_FRAME];
                current->scene = scene;
                current->player = player;
            } else if (current != nullptr &&
                       std::sscanf(line.c_str(), "obj kind=%d x=%lf y=%lf state=%d", &kind, &x, &y, &state) == 4 &&
                       kind >= 15 && kind <= 21) {
                current->enemies.push_back({kind, x, y, state});
            }
        }
        return reports;
    }
};

// Seven patrols, each in a lane of its own, between a wall and a wall or an
// arrow pointing against them, one stopped by an arrow and one carried.
TEST_F(EnemyMoversReplayTest, PatrolsTurnAtWallsAndAgainstArrows) {
    WriteStage(
        {
            "####################", "####################", "####################",
            "#####....###########",  // A: walls on both sides
            "############.##.####",
            "#####....<##.##.####",  // B: an arrow pointing left on the right
            "############.##.####",
            "####>....###.##.####",  // C: an arrow pointing right on the left
            "############^#######",  // D (column 12): an arrow pointing up below; E (column 15): walls
            "####################", "#..#################", "####################",
            "#####.<#############",  // F: aligned in front of an arrow pointing left
            "####################",
            "####..>...##########",  // G: an arrow along its way
        },
        {
            {"PLAYER", 1, 10, "VECTOR0"},
            {"ENEMY00", 5, 3, "VECTOR5"},   // right
            {"ENEMY00", 5, 5, "VECTOR5"},   // right
            {"ENEMY00", 8, 7, "VECTOR4"},   // left
            {"ENEMY01", 12, 4, "VECTOR7"},  // down
            {"ENEMY01", 15, 7, "VECTOR2"},  // up
            {"ENEMY00", 5, 12, "VECTOR5"},  // right
            {"ENEMY00", 4, 14, "VECTOR5"},  // right
        });
    struct Expected {
        int frame;
        double a, b, c;  // x of the horizontal patrols, 0.5 px a frame
        double d, e;     // y of the vertical ones, 1 px a frame
    };
    const std::vector<Expected> table = {
        // E reached the wall above at y = 160 and is snapped back there.
        {120, 260, 260, 260, 280, 160},
        {121, 260.5, 260.5, 259.5, 279, 160},
        {122, 261, 261, 259, 278, 161},
        // C stops a cell short of its arrow: at x = 200.5 the box's last
        // column is the one right of the arrow.
        {239, 319.5, 319.5, 200, 161, 278},
        // B turns at the edge of its arrow, A a pixel into its wall.
        {240, 320, 320, 200.5, 160, 279},
        {241, 320.5, 319.5, 201, 160, 280},
        {242, 320, 319, 201.5, 161, 280},
        {481, 200.5, 200, 320, 160, 278},
        {483, 200, 201, 319, 161, 280},
        {484, 200.5, 201.5, 318.5, 162, 280},
    };
    // G walks onto its arrow, whose slide carries it a cell on at 7.5 px a
    // frame (overshooting to 283.5, snapped back to 280); then it walks on to
    // the wall, and back to the arrow, which it does not enter against.
    // clang-format off
    const std::vector<std::pair<int, double>> carried = {
        {82, 201},  {83, 201},  {84, 208.5}, {94, 280},   {95, 280.5},  {120, 293}, {240, 353},
        {256, 360}, {257, 359.5}, {415, 280}, {416, 280.5}, {481, 313},
    };
    // clang-format on
    std::vector<int> frames;
    for (const Expected& e : table) frames.push_back(e.frame);
    for (const auto& [frame, x] : carried) frames.push_back(frame);
    const std::map<int, Report> reports = Replay(frames);
    for (const auto& [frame, x] : carried) {
        SCOPED_TRACE("enemy frame " + std::to_string(frame));
        ASSERT_EQ(reports.count(frame), 1u);
        const std::vector<Sighting>& seen = reports.at(frame).enemies;
        ASSERT_EQ(seen.size(), 7u);
        EXPECT_DOUBLE_EQ(seen[5].x, 200) << "F, refused in its first frame, has no direction left";
        EXPECT_DOUBLE_EQ(seen[6].x, x);
        EXPECT_DOUBLE_EQ(seen[6].y, 560);
    }
    for (const Expected& e : table) {
        SCOPED_TRACE("enemy frame " + std::to_string(e.frame));
        ASSERT_EQ(reports.count(e.frame), 1u);
        const std::vector<Sighting>& seen = reports.at(e.frame).enemies;
        ASSERT_EQ(seen.size(), 7u);
        EXPECT_DOUBLE_EQ(seen[0].x, e.a);
        EXPECT_DOUBLE_EQ(seen[1].x, e.b);
        EXPECT_DOUBLE_EQ(seen[2].x, e.c);
        EXPECT_DOUBLE_EQ(seen[3].y, e.d);
        EXPECT_DOUBLE_EQ(seen[4].y, e.e);
        EXPECT_DOUBLE_EQ(seen[0].y, 120);
        EXPECT_DOUBLE_EQ(seen[3].x, 480);
    }
}

// A wanderer in a corridor one cell wide, walking up against its end, with
// the player beyond the wall. Near enough, the player makes it press on
// where it would otherwise have turned back.
TEST_F(EnemyMoversReplayTest, WandererKeepsPressingTowardANearPlayer) {
    std::map<int, std::vector<double>> traces;
    for (int sense : {200, 0}) {
        WriteStage(
            {
                "####################",
                "####################",
                "####################",
                "#########...########",
                "####################",
                "##########.#########",
                "##########.#########",
                "##########.#########",
                "##########.#########",
                "####################",
            },
            {
                {"PLAYER", 10, 3, "VECTOR0"},
                {"ENEMY02", 10, 5, "VECTOR2", sense},
            });
        std::vector<int> frames;
        for (int f = 1; f <= 24; ++f) frames.push_back(f);
        const std::map<int, Report> reports = Replay(frames);
        for (int f = 1; f <= 24; ++f) {
            ASSERT_EQ(reports.count(f), 1u);
            ASSERT_EQ(reports.at(f).enemies.size(), 1u);
            EXPECT_DOUBLE_EQ(reports.at(f).enemies[0].x, 400) << "the corridor's walls hold it in its column";
            traces[sense].push_back(reports.at(f).enemies[0].y);
        }
    }
    // Under the runner's seed, frame 19 stops it at the top again and picks
    // down. 80 px below the player that pick turns it away from the player's
    // side, so it presses on in frame 20 (whose periodic turn then takes it
    // down); without the player in reach it leaves at once.
    const std::vector<double> near = {200, 200, 203, 206, 209, 212, 215, 218, 221, 224, 221, 218,
                                      215, 212, 209, 206, 203, 200, 200, 200, 203, 206, 209, 212};
    std::vector<double> far = near;
    far[19] = 203;
    EXPECT_EQ(traces[200], near);
    EXPECT_EQ(traces[0], far);
}

// In an open room the wanderer walks straight for ten frames at a time and
// takes a random way after every tenth, its own way included; the bouncer
// starts against a corner and picks again while its pick is blocked too.
TEST_F(EnemyMoversReplayTest, WandererTurnsEveryTenthFrameAndBouncerLeavesACorner) {
    std::vector<std::string> room(22, "######################");
    for (int r = 1; r <= 20; ++r) room[r] = "#....................#";
    WriteStage(room, {{"PLAYER", 1, 1, "VECTOR0"}, {"ENEMY02", 10, 10, "VECTOR5"}, {"ENEMY04", 20, 20, "VECTOR5"}});
    std::vector<int> frames;
    for (int f = 1; f <= 60; ++f) frames.push_back(f);
    for (int f : {283, 284}) frames.push_back(f);
    const std::map<int, Report> reports = Replay(frames);

    // The wanderer's way in each block of ten frames, under the runner's seed.
    const int steps[6][2] = {{3, 0}, {0, 3}, {-3, 0}, {0, 3}, {0, 3}, {-3, 0}};
    double x = 400, y = 400;
    for (int f = 1; f <= 60; ++f) {
        x += steps[(f - 1) / 10][0];
        y += steps[(f - 1) / 10][1];
        ASSERT_EQ(reports.count(f), 1u);
        ASSERT_EQ(reports.at(f).enemies.size(), 2u);
        EXPECT_DOUBLE_EQ(reports.at(f).enemies[0].x, x) << "frame " << f;
        EXPECT_DOUBLE_EQ(reports.at(f).enemies[0].y, y) << "frame " << f;
    }

    // Blocked right in frame 1 it picks down, blocked as well; blocked down
    // in frame 2 it picks up and walks up the room's right-hand wall at
    // 2.7 px a frame, until the top wall snaps it back to row 1.
    const Sighting bouncer1 = reports.at(1).enemies[1], bouncer2 = reports.at(2).enemies[1];
    EXPECT_DOUBLE_EQ(bouncer1.x, 800);
    EXPECT_DOUBLE_EQ(bouncer1.y, 800);
    EXPECT_DOUBLE_EQ(bouncer2.x, 800);
    EXPECT_DOUBLE_EQ(bouncer2.y, 800);
    EXPECT_DOUBLE_EQ(reports.at(3).enemies[1].y, 797.3);
    EXPECT_NEAR(reports.at(283).enemies[1].y, 800 - 281 * 2.7, 0.006);
    EXPECT_DOUBLE_EQ(reports.at(284).enemies[1].y, 40);
    EXPECT_DOUBLE_EQ(reports.at(284).enemies[1].x, 800);
}

// The homer flies at the player across a block of walls and touches it;
// the one whose sense radius does not reach the player stays put.
TEST_F(EnemyMoversReplayTest, HomerFliesThroughWallsToThePlayer) {
    WriteStage(
        {
            "##################",
            "##################",
            "##################",
            "##################",
            "##################",
            "##################",
            "##################",
            "##################",
            "##################",
            "##################",
            "##.#############.#",
            "##################",
            "##################",
            "##################",
            "################.#",
        },
        {
            {"PLAYER", 2, 10, "VECTOR0"},
            {"ENEMY05", 16, 10, "VECTOR0", 600},
            {"ENEMY05", 16, 14, "VECTOR0", 100},
        });
    const std::map<int, Report> reports = Replay({100, 267, 268});
    for (int f : {100, 267, 268}) {
        ASSERT_EQ(reports.count(f), 1u);
        ASSERT_EQ(reports.at(f).enemies.size(), 2u);
        EXPECT_DOUBLE_EQ(reports.at(f).enemies[1].x, 640);
        EXPECT_DOUBLE_EQ(reports.at(f).enemies[1].y, 560);
        EXPECT_DOUBLE_EQ(reports.at(f).enemies[0].y, 400);
    }
    // 2 px a frame over the 560 px between them; in frame 268 it is 24 px away.
    EXPECT_NEAR(reports.at(100).enemies[0].x, 440, 1e-6);
    EXPECT_NEAR(reports.at(267).enemies[0].x, 106, 1e-6);
    EXPECT_EQ(reports.at(267).player, "80.00,400.00 state=1");
    EXPECT_EQ(reports.at(267).scene, 8);
    EXPECT_NEAR(reports.at(268).enemies[0].x, 104, 1e-6);
    EXPECT_EQ(reports.at(268).scene, 11);
    EXPECT_NE(reports.at(268).player.find("state=3"), std::string::npos) << reports.at(268).player;
}

}  // namespace
