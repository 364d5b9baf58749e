// The patrols, the wanderer, the bouncer and the homer on small maps built
// here, their random turns pinned by the kit's seed.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/kit_fixture.h"
#include "shell/frame_loop.h"
#include "stage/behaviors.h"
#include "stage/contact.h"
#include "stage/game_object.h"
#include "stage/stage_files.h"

namespace {

// The walkers' direction table, by the value the generator draws.
constexpr int PICK[4] = {DIR_UP, DIR_DOWN, DIR_LEFT, DIR_RIGHT};

struct Cell {
    int col, row;
};

class EnemyMoversTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        std::memset(tileMap, 0, sizeof tileMap);
        std::memset(obstacleMap, 0, sizeof obstacleMap);
        // An active player far from everything, so no contact happens.
        player.kind = PLAYER;
        player.state = STATE_ACTIVE;
        player.x = player.y = 2000;
        player.weaponCode = -1;
        player.shoesCode = -1;
        playerObject = &player;
    }
    void TearDown() override {
        playerObject = nullptr;
        ReleaseObjectList();
        KitTest::TearDown();
    }

    // The kit restarted on a seed: its first draws of GetRandomUpTo(3) are
    // returned and the generator is left at the start of them again.
    std::vector<int> Reseed(uint64_t seed) {
        static std::map<uint64_t, std::vector<int>> known;
        KitStartOptions options = Options();
        options.randomSeed = seed;
        auto restart = [&] {
            ShutdownKit();
            ConfigureKitStart(options);
            EXPECT_EQ(InitializeKit(), 0);
        };
        std::vector<int>& draws = known[seed];
        if (draws.empty()) {
            restart();
            for (int i = 0; i < 16; ++i) draws.push_back(GetRandomUpTo(3));
        }
        restart();
        return draws;
    }

    // The behaviour took exactly `taken` of the seed's draws.
    static void ExpectDrawsTaken(const std::vector<int>& draws, size_t taken) {
        std::vector<int> next;
        for (size_t i = taken; i < taken + 6; ++i) next.push_back(GetRandomUpTo(3));
        EXPECT_EQ(next, std::vector<int>(draws.begin() + taken, draws.begin() + taken + 6))
            << "the behaviour should have drawn " << taken << " times";
    }

    static GameObject Enemy(int kind, int behavior, double x, double y, int direction, double speed) {
        GameObject e;
        e.kind = kind;
        e.behavior = behavior;
        e.state = STATE_ACTIVE;
        e.x = x;
        e.y = y;
        e.direction = direction;
        e.speed = speed;
        return e;
    }
    static GameObject Wanderer(double x, double y, int direction) {
        GameObject e = Enemy(ENEMY02, BEHAVE_WANDERER, x, y, direction, 3);
        e.senseRadius = 200;
        return e;
    }

    static void Run(GameObject& e, int frames) {
        for (int i = 0; i < frames; ++i) behaviorTable[e.behavior](&e);
    }

    static void Wall(Cell c) {
        obstacleMap[c.row][c.col] = 1;
        tileMap[c.row][c.col] = TILE_WALL;
    }

    GameObject player;
};

// ---- Patrols ----

struct PatrolCase {
    std::string name;
    int behavior;
    double x, y;
    int direction;
    std::vector<Cell> walls;
    std::vector<std::pair<Cell, int>> arrows;
    int frames;
    double endX, endY;
    int endDirection;
};

TEST_F(EnemyMoversTest, PatrolsTurnBackAtWallsAndAgainstArrows) {
    const int H = BEHAVE_HORIZONTAL_PATROL, V = BEHAVE_VERTICAL_PATROL;
    // clang-format off
    const std::vector<PatrolCase> cases = {
        // At 0.5 px the box's right-most pixel reaches column 7 at x = 241.
        {"right, a pixel short of the wall", H, 200, 400, DIR_RIGHT, {{7, 10}}, {}, 81, 240.5, 400, DIR_RIGHT},
        {"right, a pixel into the wall", H, 200, 400, DIR_RIGHT, {{7, 10}}, {}, 82, 240, 400, DIR_LEFT},
        {"back and forth between two walls", H, 200, 400, DIR_RIGHT, {{4, 10}, {7, 10}}, {}, 82 + 81, 200, 400,
         DIR_RIGHT},
        {"a wall under the bottom row only", H, 200, 410, DIR_RIGHT, {{7, 11}}, {}, 82, 240, 410, DIR_LEFT},
        // Against-arrow cells: the one the box's leading part has entered...
        {"left, arrow pointing right", H, 200, 400, DIR_LEFT, {}, {{{3, 10}, TILE_SLIDE_RIGHT}}, 78, 161, 400,
         DIR_LEFT},
        {"left, stops at the arrow's edge", H, 200, 400, DIR_LEFT, {}, {{{3, 10}, TILE_SLIDE_RIGHT}}, 79, 160, 400,
         DIR_RIGHT},
        {"up, arrow pointing down", V, 200, 400, DIR_UP, {}, {{{5, 8}, TILE_SLIDE_DOWN}}, 40, 200, 360, DIR_DOWN},
        // ...or, aligned with the grid, the next one ahead.
        {"right, arrow pointing left", H, 200, 400, DIR_RIGHT, {}, {{{8, 10}, TILE_SLIDE_LEFT}}, 160, 280, 400,
         DIR_LEFT},
        {"down, arrow pointing up", V, 200, 400, DIR_DOWN, {}, {{{5, 12}, TILE_SLIDE_UP}}, 40, 200, 440, DIR_UP},
        {"down, wall", V, 200, 400, DIR_DOWN, {{5, 13}}, {}, 81, 200, 480, DIR_UP},
        {"up, wall", V, 200, 400, DIR_UP, {{5, 8}}, {}, 41, 200, 360, DIR_DOWN},
        // Arrows along or across the way are no wall to the ahead test.
        {"right, arrow pointing right", H, 200, 400, DIR_RIGHT, {}, {{{7, 10}, TILE_SLIDE_RIGHT}}, 81, 240.5, 400,
         DIR_RIGHT},
        {"right, arrow pointing up", H, 200, 400, DIR_RIGHT, {}, {{{7, 10}, TILE_SLIDE_UP}}, 81, 240.5, 400,
         DIR_RIGHT},
        // Directions that are not a patrol's own never move it.
        {"horizontal patrol going up", H, 200, 400, DIR_UP, {}, {}, 50, 200, 400, DIR_UP},
        {"horizontal patrol going down-right", H, 200, 400, DIR_DOWN_RIGHT, {}, {}, 50, 200, 400, DIR_DOWN_RIGHT},
        {"vertical patrol going left", V, 200, 400, DIR_LEFT, {}, {}, 50, 200, 400, DIR_LEFT},
        {"vertical patrol stopped", V, 200, 400, DIR_NONE, {}, {}, 50, 200, 400, DIR_NONE},
        // The field's edge stops a patrol as a wall does.
        {"right along the open field's edge", H, 2510, 0, DIR_RIGHT, {}, {}, 22, 2520, 0, DIR_LEFT},
        {"down along the open field's edge", V, 0, 2510, DIR_DOWN, {}, {}, 11, 0, 2520, DIR_UP},
    };
    // clang-format on
    for (const PatrolCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(tileMap, 0, sizeof tileMap);
        std::memset(obstacleMap, 0, sizeof obstacleMap);
        for (Cell w : c.walls) Wall(w);
        for (const auto& [cell, code] : c.arrows) tileMap[cell.row][cell.col] = code;
        const bool horizontal = c.behavior == H;
        GameObject e = Enemy(horizontal ? ENEMY00 : ENEMY01, c.behavior, c.x, c.y, c.direction, horizontal ? 0.5 : 1);
        Run(e, c.frames);
        EXPECT_DOUBLE_EQ(e.x, c.endX);
        EXPECT_DOUBLE_EQ(e.y, c.endY);
        EXPECT_EQ(e.direction, c.endDirection);
    }
}

// ---- Bouncer ----

TEST_F(EnemyMoversTest, BouncerPicksAnyOtherWayWhenStopped) {
    // Walls on column 7 and row 9 make a corner above and right of (6, 10).
    for (int i = 0; i < 64; ++i) {
        Wall({7, i});
        Wall({i, 9});
    }
    struct Case {
        uint64_t seed;
        int direction;  // after the bounce off the right-hand wall
        size_t draws;
    };
    // Seed 24 draws right, right, left; seed 10 right, down; seed 9 up.
    for (const Case& c : {Case{24, DIR_LEFT, 3}, Case{10, DIR_DOWN, 2}, Case{9, DIR_UP, 1}}) {
        SCOPED_TRACE(c.seed);
        const std::vector<int> draws = Reseed(c.seed);
        GameObject e = Enemy(ENEMY04, BEHAVE_BOUNCER, 230, 400, DIR_RIGHT, 2.7);
        Run(e, 4);
        EXPECT_DOUBLE_EQ(e.x, 230 + 4 * 2.7);
        EXPECT_EQ(e.direction, DIR_RIGHT);
        Run(e, 1);  // x + 39 reaches column 7: snapped back, the new way from the next frame on
        EXPECT_DOUBLE_EQ(e.x, 240);
        EXPECT_DOUBLE_EQ(e.y, 400);
        EXPECT_EQ(e.direction, c.direction);
        ExpectDrawsTaken(draws, c.draws);
    }
}

TEST_F(EnemyMoversTest, BouncerInACornerPicksAgainUntilItGetsOut) {
    for (int i = 0; i < 64; ++i) {
        Wall({7, i});
        Wall({i, 9});
    }
    // Seed 9 draws up, down: up is the other wall of the corner.
    const std::vector<int> draws = Reseed(9);
    ASSERT_EQ(PICK[draws[0]], DIR_UP);
    ASSERT_EQ(PICK[draws[1]], DIR_DOWN);
    GameObject e = Enemy(ENEMY04, BEHAVE_BOUNCER, 240, 400, DIR_RIGHT, 2.7);
    Run(e, 1);
    EXPECT_EQ(e.direction, DIR_UP);
    Run(e, 1);  // stopped at once by the row above
    EXPECT_DOUBLE_EQ(e.x, 240);
    EXPECT_DOUBLE_EQ(e.y, 400);
    EXPECT_EQ(e.direction, DIR_DOWN);
    Run(e, 1);
    EXPECT_DOUBLE_EQ(e.y, 402.7);
    ExpectDrawsTaken(draws, 2);
}

TEST_F(EnemyMoversTest, BouncerStoppedPicksAnyWayAndDiagonalsStandStill) {
    // Seed 6 draws right first.
    std::vector<int> draws = Reseed(6);
    GameObject e = Enemy(ENEMY04, BEHAVE_BOUNCER, 200, 400, DIR_NONE, 2.7);
    Run(e, 1);
    EXPECT_EQ(e.direction, PICK[draws[0]]);
    EXPECT_DOUBLE_EQ(e.x, 200) << "no move in the frame of the pick";
    ExpectDrawsTaken(draws, 1);

    draws = Reseed(6);
    e = Enemy(ENEMY04, BEHAVE_BOUNCER, 200, 400, DIR_UP_LEFT, 2.7);
    Run(e, 20);
    EXPECT_DOUBLE_EQ(e.x, 200);
    EXPECT_DOUBLE_EQ(e.y, 400);
    EXPECT_EQ(e.direction, DIR_UP_LEFT);
    ExpectDrawsTaken(draws, 0);
}

// ---- Wanderer ----

TEST_F(EnemyMoversTest, WandererSnapsBackByWholeCellsAndHasNoArrowTest) {
    struct Case {
        std::string name;
        double x, y;
        int direction;
        Cell wall;
        double endX, endY;
    };
    const std::vector<Case> cases = {
        {"up", 200, 441, DIR_UP, {5, 10}, 200, 440},
        {"down", 200, 402, DIR_DOWN, {5, 11}, 200, 400},
        {"left", 202, 400, DIR_LEFT, {4, 10}, 200, 400},
        {"right", 198, 400, DIR_RIGHT, {6, 10}, 200, 400},
        // A box moved whole into a blocked cell goes back a whole cell from
        // its far edge, out of the cell (the patrols' snap would leave it in).
        {"up, aligned in the cell", 200, 443, DIR_UP, {5, 11}, 200, 480},
        {"down, aligned in the cell", 200, 397, DIR_DOWN, {5, 10}, 200, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(obstacleMap, 0, sizeof obstacleMap);
        Wall(c.wall);
        GameObject e = Wanderer(c.x, c.y, c.direction);
        Run(e, 1);
        EXPECT_DOUBLE_EQ(e.x, c.endX);
        EXPECT_DOUBLE_EQ(e.y, c.endY);
        EXPECT_EQ(e.turnTick, 1);
    }

    // Aligned in front of an arrow pointing against it, it walks on.
    std::memset(obstacleMap, 0, sizeof obstacleMap);
    tileMap[10][8] = TILE_SLIDE_LEFT;
    GameObject e = Wanderer(277, 400, DIR_RIGHT);
    Run(e, 1);
    EXPECT_DOUBLE_EQ(e.x, 280);
    EXPECT_EQ(e.direction, DIR_RIGHT);
}

TEST_F(EnemyMoversTest, BlockedWandererNearThePlayerKeepsPressingTowardIt) {
    struct Setting {
        int blocked;
        uint64_t seed;  // its first pick other than the blocked way is the opposite way
        double x, y;    // one step short of the wall
        Cell wall;
        double snapX, snapY;
        double dx, dy;  // a step from the snapped enemy toward the blocked side
        Cell above;     // in the row above the moved box, not above the start or the snap
    };
    // Seeds 26: up, down; 23: down, down, up; 17: left, left, right; 24: right, right, left.
    const Setting settings[] = {
        {DIR_UP, 26, 200, 441, {5, 10}, 200, 440, 0, -1, {4, 9}},
        {DIR_DOWN, 23, 200, 402, {5, 11}, 200, 400, 0, 1, {4, 9}},
        {DIR_LEFT, 17, 202, 400, {4, 10}, 200, 400, 1, 0, {3, 9}},
        {DIR_RIGHT, 24, 198, 400, {6, 10}, 200, 400, -1, 0, {6, 9}},
    };
    for (const Setting& s : settings) {
        const int opposite = s.blocked == DIR_UP     ? DIR_DOWN
                             : s.blocked == DIR_DOWN ? DIR_UP
                             : s.blocked == DIR_LEFT ? DIR_RIGHT
                                                     : DIR_LEFT;
        struct Case {
            std::string name;
            double playerSteps;  // along (dx, dy) from the snapped enemy; negative: the other side
            bool rowAboveWalled;
            int expected;
        };
        const std::vector<Case> cases = {
            {"player on the blocked side", 150, false, s.blocked},
            {"player exactly at the sense radius", 200, false, s.blocked},
            {"player just beyond the sense radius", 200.01, false, opposite},
            {"player on the other side", -150, false, opposite},
            {"a wall in the row above", 150, true, opposite},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("blocked " + std::to_string(s.blocked) + ", " + c.name);
            std::memset(obstacleMap, 0, sizeof obstacleMap);
            Wall(s.wall);
            if (c.rowAboveWalled) Wall(s.above);
            const std::vector<int> draws = Reseed(s.seed);
            player.x = s.snapX + s.dx * c.playerSteps;
            player.y = s.snapY + s.dy * c.playerSteps;
            GameObject e = Wanderer(s.x, s.y, s.blocked);
            Run(e, 1);
            EXPECT_DOUBLE_EQ(e.x, s.snapX);
            EXPECT_DOUBLE_EQ(e.y, s.snapY);
            EXPECT_EQ(e.direction, c.expected);
            size_t taken = 1;
            while (PICK[draws[taken - 1]] == s.blocked) ++taken;
            ExpectDrawsTaken(draws, taken);
        }
    }
}

TEST_F(EnemyMoversTest, PlayerRuleLetsOtherPicksStandAndReadsOffTheFieldAsWall) {
    // Seed 1 draws left first: blocked going up with the player above, the
    // pick is no turn away from it and stands.
    Wall({5, 10});
    Reseed(1);
    player.x = 200;
    player.y = 300;
    GameObject e = Wanderer(200, 441, DIR_UP);
    Run(e, 1);
    EXPECT_EQ(e.direction, DIR_LEFT);

    // Blocked by the field's own top row: the row above is off the field and
    // reads as wall, so seed 26's down stands.
    std::memset(obstacleMap, 0, sizeof obstacleMap);
    for (int col = 0; col < 64; ++col) Wall({col, 0});
    Reseed(26);
    player.x = 200;
    player.y = 0;
    e = Wanderer(200, 41, DIR_UP);
    Run(e, 1);
    EXPECT_DOUBLE_EQ(e.y, 40);
    EXPECT_EQ(e.direction, DIR_DOWN);
}

TEST_F(EnemyMoversTest, WandererTurnsAtRandomEveryTenthFrame) {
    // Seed 9 draws up first.
    std::vector<int> draws = Reseed(9);
    GameObject e = Wanderer(200, 400, DIR_RIGHT);
    Run(e, 9);
    EXPECT_DOUBLE_EQ(e.x, 227);
    EXPECT_EQ(e.direction, DIR_RIGHT);
    EXPECT_EQ(e.turnTick, 9);
    Run(e, 1);  // it still moves, then turns
    EXPECT_DOUBLE_EQ(e.x, 230);
    EXPECT_DOUBLE_EQ(e.y, 400);
    EXPECT_EQ(e.direction, DIR_UP);
    EXPECT_EQ(e.turnTick, 0);
    ExpectDrawsTaken(draws, 1);

    // Stopped and diagonal frames count as well; a stopped one picks at once.
    draws = Reseed(9);
    e = Wanderer(200, 400, DIR_DOWN_LEFT);
    Run(e, 10);
    EXPECT_DOUBLE_EQ(e.x, 200);
    EXPECT_EQ(e.direction, PICK[draws[0]]);
    EXPECT_EQ(e.turnTick, 0);
    ExpectDrawsTaken(draws, 1);

    draws = Reseed(9);
    e = Wanderer(200, 400, DIR_NONE);
    e.turnTick = 9;
    Run(e, 1);
    EXPECT_EQ(e.direction, PICK[draws[1]]) << "the periodic pick replaces the stopped one's";
    EXPECT_DOUBLE_EQ(e.x, 200);
    ExpectDrawsTaken(draws, 2);
}

TEST_F(EnemyMoversTest, PeriodicTurnComesAfterTheBlockedPicks) {
    // Seed 24 draws right, right, left, right: the blocked picks take three
    // draws and settle on left, then the periodic pick draws right.
    Wall({6, 10});
    const std::vector<int> draws = Reseed(24);
    GameObject e = Wanderer(198, 400, DIR_RIGHT);
    e.turnTick = 9;
    Run(e, 1);
    EXPECT_DOUBLE_EQ(e.x, 200);
    EXPECT_EQ(e.direction, PICK[draws[3]]);
    EXPECT_EQ(e.direction, DIR_RIGHT);
    EXPECT_EQ(e.turnTick, 0);
    ExpectDrawsTaken(draws, 4);
}

// ---- Homer ----

TEST_F(EnemyMoversTest, HomerFliesStraightAtANearPlayer) {
    struct Case {
        std::string name;
        double senseRadius;
        double x, y;
    };
    // The player 30 right and 40 below: distance 50.
    const std::vector<Case> cases = {
        {"inside the sense radius", 100, 101.2, 101.6},
        {"exactly at the sense radius", 50, 101.2, 101.6},
        {"beyond the sense radius", 49.99, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.x = 130;
        player.y = 140;
        GameObject e = Enemy(ENEMY05, BEHAVE_HOMER, 100, 100, DIR_NONE, 2);
        e.senseRadius = c.senseRadius;
        Run(e, 1);
        EXPECT_DOUBLE_EQ(e.x, c.x);
        EXPECT_DOUBLE_EQ(e.y, c.y);
    }
}

TEST_F(EnemyMoversTest, HomerCrossesWallsAndSlipperyFloorWithoutDrawing) {
    for (int row = 0; row < 64; ++row) {
        for (int col = 0; col < 64; ++col) {
            obstacleMap[row][col] = 1;
            tileMap[row][col] = TILE_SLIDE_DOWN + (col % 2 ? 0 : -2);
        }
    }
    const std::vector<int> draws = Reseed(3);
    player.x = 600;
    player.y = 100;
    GameObject e = Enemy(ENEMY05, BEHAVE_HOMER, 100, 100, DIR_NONE, 2);
    e.senseRadius = 1000;
    Run(e, 100);
    EXPECT_NEAR(e.x, 300, 1e-9);
    EXPECT_DOUBLE_EQ(e.y, 100);
    EXPECT_NEAR(e.vx, 2, 1e-12);
    EXPECT_DOUBLE_EQ(e.vy, 0);
    EXPECT_EQ(e.slide, 0);
    ExpectDrawsTaken(draws, 0);
}

// ---- Slippery floor before the walker's own step ----

TEST_F(EnemyMoversTest, SlipperyFloorTakesTheWalkersFrame) {
    // Aligned right in front of an arrow pointing against it, a patrol is
    // refused, loses its direction and never walks again.
    tileMap[10][9] = TILE_SLIDE_LEFT;
    GameObject patrol = Enemy(ENEMY00, BEHAVE_HORIZONTAL_PATROL, 320, 400, DIR_RIGHT, 0.5);
    Run(patrol, 30);
    EXPECT_DOUBLE_EQ(patrol.x, 320);
    EXPECT_EQ(patrol.direction, DIR_NONE);

    // A bouncer refused so stands that frame and the next, in which it picks
    // any of the four ways, the refused one included.
    std::vector<int> draws = Reseed(6);
    GameObject bouncer = Enemy(ENEMY04, BEHAVE_BOUNCER, 320, 400, DIR_RIGHT, 2.7);
    Run(bouncer, 1);
    EXPECT_EQ(bouncer.direction, DIR_NONE);
    ExpectDrawsTaken(draws, 0);
    draws = Reseed(6);
    Run(bouncer, 1);
    EXPECT_DOUBLE_EQ(bouncer.x, 320);
    EXPECT_EQ(bouncer.direction, PICK[draws[0]]);
    ExpectDrawsTaken(draws, 1);

    // A wanderer carried down off an arrow: the slide's frames (its start and
    // six steps of 7.5 px, snapped back to the cell's edge) do not count
    // toward its periodic turn.
    std::memset(tileMap, 0, sizeof tileMap);
    tileMap[10][5] = TILE_SLIDE_DOWN;
    draws = Reseed(9);
    GameObject wanderer = Wanderer(200, 400, DIR_RIGHT);
    wanderer.turnTick = 9;
    Run(wanderer, 7);
    EXPECT_DOUBLE_EQ(wanderer.x, 200);
    EXPECT_DOUBLE_EQ(wanderer.y, 440);
    EXPECT_EQ(wanderer.turnTick, 9);
    EXPECT_EQ(wanderer.direction, DIR_RIGHT);
    Run(wanderer, 1);
    EXPECT_DOUBLE_EQ(wanderer.x, 203);
    EXPECT_EQ(wanderer.turnTick, 0);
    EXPECT_EQ(wanderer.direction, PICK[draws[0]]);
    ExpectDrawsTaken(draws, 1);

    // The frame the slide takes still ends with the contact test.
    player.x = 200;
    player.y = 420;
    currentScene = SCENE_PLAY;
    GameObject carried = Enemy(ENEMY00, BEHAVE_HORIZONTAL_PATROL, 200, 400, DIR_RIGHT, 0.5);
    Run(carried, 1);
    EXPECT_EQ(carried.slide, TILE_SLIDE_DOWN);
    EXPECT_DOUBLE_EQ(carried.x, 200) << "no step of its own";
    EXPECT_EQ(player.state, STATE_KNOCKED_AWAY);
    EXPECT_EQ(currentScene, SCENE_GAME_OVER);
}

// ---- Every kind's frame: the contact test at its end ----

TEST_F(EnemyMoversTest, EveryKindEndsItsFrameWithTheContactTest) {
    struct Case {
        std::string name;
        int kind, behavior, direction;
        double x, y;  // the player stands at (400, 400)
    };
    const std::vector<Case> cases = {
        {"horizontal patrol walking in", ENEMY00, BEHAVE_HORIZONTAL_PATROL, DIR_RIGHT, 375, 400},
        {"horizontal patrol that never moves", ENEMY00, BEHAVE_HORIZONTAL_PATROL, DIR_DOWN, 380, 400},
        {"vertical patrol walking in", ENEMY01, BEHAVE_VERTICAL_PATROL, DIR_UP, 400, 425.5},
        {"wanderer walking in", ENEMY02, BEHAVE_WANDERER, DIR_LEFT, 426, 400},
        {"bouncer picking a way", ENEMY04, BEHAVE_BOUNCER, DIR_NONE, 410, 410},
        {"homer flying in", ENEMY05, BEHAVE_HOMER, DIR_NONE, 400, 426},
        // On the player's corner there is no way to fly: it stays, and touches.
        {"homer on the player's corner", ENEMY05, BEHAVE_HOMER, DIR_NONE, 400, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.state = STATE_ACTIVE;
        player.x = player.y = 400;
        currentScene = SCENE_PLAY;
        GameObject e = Enemy(c.kind, c.behavior, c.x, c.y, c.direction, 2);
        e.senseRadius = 100;
        e.vx = 1.5;  // last frame's flight, for the homer
        e.vy = -1.5;
        Run(e, 1);
        EXPECT_LT(ObjectDistance(&e, &player), 25);
        EXPECT_EQ(player.state, STATE_KNOCKED_AWAY);
        EXPECT_EQ(currentScene, SCENE_GAME_OVER);
        EXPECT_EQ(e.state, STATE_ACTIVE) << "the enemy goes on";
        if (c.x == 400 && c.y == 400) {
            EXPECT_EQ(e.x, 400);
            EXPECT_EQ(e.y, 400);
            EXPECT_EQ(e.vx, 0);
            EXPECT_EQ(e.vy, 0);
        }
        ReleaseObjectList();
    }

    // With the matching weapon the patrol that walks in is defeated.
    player.state = STATE_ACTIVE;
    player.weaponCode = ENEMY00 - 14;
    enemiesLeft = 2;
    GameObject e = Enemy(ENEMY00, BEHAVE_HORIZONTAL_PATROL, 375, 400, DIR_RIGHT, 0.5);
    Run(e, 1);
    EXPECT_EQ(e.state, STATE_KNOCKED_AWAY);
    EXPECT_EQ(player.state, STATE_ACTIVE);
    EXPECT_EQ(enemiesLeft, 1);
}

// ---- Every kind's frame opening ----

TEST_F(EnemyMoversTest, KnockedAwayEnemiesOnlyFlyAndGoneOnesRest) {
    const int behaviors[] = {BEHAVE_HORIZONTAL_PATROL, BEHAVE_VERTICAL_PATROL, BEHAVE_WANDERER, BEHAVE_BOUNCER,
                             BEHAVE_HOMER};
    for (int behavior : behaviors) {
        for (int state : {STATE_KNOCKED_AWAY, STATE_GONE}) {
            SCOPED_TRACE("behaviour " + std::to_string(behavior) + ", state " + std::to_string(state));
            const std::vector<int> draws = Reseed(5);
            // A stopped wanderer or bouncer would draw, and so would a
            // wanderer due to turn; the homer has the player in reach.
            GameObject e = Enemy(ENEMY00 + behavior, behavior, 200, 400, DIR_NONE, 2);
            e.state = state;
            e.turnTick = 9;
            e.senseRadius = 5000;
            e.flightVx0 = 5.5;
            e.flightVy0 = -15.5;
            e.flightAy = 1.2345;
            GameObject flown = e;
            if (state == STATE_KNOCKED_AWAY) StepKnockAway(&flown);
            Run(e, 1);
            EXPECT_DOUBLE_EQ(e.x, flown.x);
            EXPECT_DOUBLE_EQ(e.y, flown.y);
            EXPECT_DOUBLE_EQ(e.vx, flown.vx);
            EXPECT_DOUBLE_EQ(e.vy, flown.vy);
            EXPECT_EQ(e.flightFrame, flown.flightFrame);
            EXPECT_EQ(e.state, flown.state);
            EXPECT_EQ(e.direction, DIR_NONE);
            EXPECT_EQ(e.turnTick, 9);
            ExpectDrawsTaken(draws, 0);
        }
    }
}

}  // namespace
