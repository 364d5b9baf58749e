// The chase step on an open 64 x 64 field built here: walking corner to
// corner, planning on arrival, the wait when cut off, heading for the player
// in its cell, the facing, and the single-precision measures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "stage/chase_step.h"
#include "stage/path_search.h"
#include "stage/stage_files.h"

namespace {

class ChaseStepTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(tileMap, 0, sizeof tileMap);
        std::memset(obstacleMap, 0, sizeof obstacleMap);
        BuildPathGrid();
        player.kind = PLAYER;
        player.state = STATE_ACTIVE;
        playerObject = &player;
        lastPath.clear();
    }
    void TearDown() override { playerObject = nullptr; }

    // An enemy standing on the corner of its own cell, as the stage load
    // leaves it.
    static GameObject Enemy(int col, int row, double speed) {
        GameObject enemy;
        enemy.kind = ENEMY03;
        enemy.state = STATE_ACTIVE;
        enemy.x = 40.0 * col;
        enemy.y = 40.0 * row;
        enemy.tile = TileCoord{col, row};
        enemy.speed = speed;
        enemy.facing = FACE_DOWN;
        return enemy;
    }

    void PlacePlayer(double x, double y) {
        player.x = x;
        player.y = y;
    }

    GameObject player;
};

TEST_F(ChaseStepTest, PlansFromItsTileToThePlayersCentreCell) {
    GameObject enemy = Enemy(5, 5, 2.5);
    // The player's box reaches into (11, 8), but its middle lies in (12, 9).
    PlacePlayer(12 * 40 - 19, 9 * 40 + 19);
    ChaseStep(&enemy, false);
    // (6, 6), (7, 7), (8, 8), (9, 9), (10, 9), (11, 9), (12, 9)
    ASSERT_EQ(lastPath.size(), 7u);
    EXPECT_EQ(lastPath.back().col, 12);
    EXPECT_EQ(lastPath.back().row, 9);
    EXPECT_EQ(enemy.tile.col, 6);
    EXPECT_EQ(enemy.tile.row, 6);
    // Straight at the next corner, with the distance kept as a float.
    const double step = 40 / static_cast<double>(static_cast<float>(std::sqrt(3200.0))) * 2.5;
    EXPECT_EQ(enemy.vx, step);
    EXPECT_EQ(enemy.vy, step);
    EXPECT_EQ(enemy.x, 200 + step);
    EXPECT_EQ(enemy.facing, FACE_RIGHT);  // a diagonal faces sideways
}

TEST_F(ChaseStepTest, CrossesATileInSixteenFramesAndPlansOnTheCorner) {
    GameObject enemy = Enemy(10, 10, 2.5);
    PlacePlayer(20 * 40, 10 * 40);
    for (int frame = 1; frame <= 16; ++frame) {
        ChaseStep(&enemy, false);
        // 2.5 px short of the corner is not near enough to plan.
        EXPECT_EQ(enemy.tile.col, 11) << "frame " << frame;
        EXPECT_EQ(enemy.x, 400 + 2.5 * frame);
        EXPECT_EQ(enemy.y, 400);
    }
    ChaseStep(&enemy, false);
    EXPECT_EQ(enemy.tile.col, 12);
    EXPECT_EQ(enemy.x, 442.5);
    EXPECT_EQ(enemy.facing, FACE_RIGHT);
}

TEST_F(ChaseStepTest, ASlowEnemySnapsToItsCornerOrStepsAcrossItNearThePlayer) {
    // 1.5 px a frame does not divide 40: after 27 frames it stands 1 px short.
    GameObject enemy = Enemy(10, 10, 1.5);
    PlacePlayer(470, 400);  // within 40 px on both axes once it is near (11, 10)
    for (int frame = 0; frame < 27; ++frame) ChaseStep(&enemy, false);
    EXPECT_EQ(enemy.x, 440.5);
    EXPECT_EQ(enemy.tile.col, 11);
    const double across[] = {439, 440.5, 439, 440.5};
    for (double x : across) {
        ChaseStep(&enemy, false);
        EXPECT_EQ(enemy.x, x);
        EXPECT_EQ(enemy.tile.col, 11);
    }
    EXPECT_EQ(enemy.facing, FACE_RIGHT);
    // The player more than 40 px off on an axis: it snaps to the corner and
    // plans on toward the player's cell (13, 10).
    PlacePlayer(500, 400);
    ChaseStep(&enemy, false);
    EXPECT_EQ(enemy.tile.col, 12);
    EXPECT_EQ(enemy.x, 441.5);
}

TEST_F(ChaseStepTest, CutOffItStandsSixtyFramesThenTriesAgain) {
    GameObject enemy = Enemy(10, 10, 2.5);
    enemy.x = 401;  // near enough to its corner to plan, with the player far
    enemy.vx = 1.25;
    enemy.vy = -0.5;
    enemy.facing = FACE_LEFT;
    // The player stands on a blocked cell: no path.
    PlacePlayer(20 * 40, 10 * 40);
    obstacleMap[10][20] = 1;
    BuildPathGrid();

    ChaseStep(&enemy, false);
    EXPECT_TRUE(lastPath.empty());
    EXPECT_EQ(enemy.waitFrames, 60);  // not counted down in the frame it starts
    EXPECT_EQ(enemy.x, 400);
    EXPECT_EQ(enemy.y, 400);
    EXPECT_EQ(enemy.tile.col, 10);
    EXPECT_EQ(enemy.tile.row, 10);
    EXPECT_EQ(enemy.vx, 1.25);
    EXPECT_EQ(enemy.vy, -0.5);
    EXPECT_EQ(enemy.facing, FACE_LEFT);

    // The way opens at once, but it waits all the same.
    obstacleMap[10][20] = 0;
    BuildPathGrid();
    for (int frame = 1; frame <= 60; ++frame) {
        ChaseStep(&enemy, false);
        EXPECT_EQ(enemy.waitFrames, 60 - frame);
        EXPECT_EQ(enemy.x, 400);
        EXPECT_EQ(enemy.tile.col, 10);
    }
    EXPECT_EQ(enemy.facing, FACE_LEFT);
    ChaseStep(&enemy, false);
    EXPECT_EQ(enemy.tile.col, 11);
    EXPECT_EQ(enemy.x, 402.5);
    EXPECT_EQ(enemy.facing, FACE_RIGHT);
}

TEST_F(ChaseStepTest, InThePlayersCellItHeadsStraightForThePlayer) {
    struct Case {
        double playerX, playerY;
        double vx, vy;
        int facing;
    };
    // The enemy at (395, 400), walking toward the corner of (11, 10); the
    // player in its cell (10, 10).
    const double e = static_cast<float>(std::sqrt(200.0));  // the distance, kept as a float
    const Case cases[] = {
        {405, 390, 10 / e * 2.5, -10 / e * 2.5, FACE_RIGHT},  // a tie faces sideways
        {385, 410, -10 / e * 2.5, 10 / e * 2.5, FACE_LEFT},
        {395, 385, 0, -2.5, FACE_UP},
        {395, 410, 0, 2.5, FACE_DOWN},
        {380, 400, -2.5, 0, FACE_LEFT},
        {395, 400, 0, 0, FACE_DOWN},  // on the player exactly: no move, no turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playerX << ", " << c.playerY);
        GameObject enemy = Enemy(10, 10, 2.5);
        enemy.x = 395;
        enemy.tile = TileCoord{11, 10};
        PlacePlayer(c.playerX, c.playerY);
        ChaseStep(&enemy, false);
        EXPECT_EQ(enemy.vx, c.vx);
        EXPECT_EQ(enemy.vy, c.vy);
        EXPECT_EQ(enemy.x, 395 + enemy.vx);
        EXPECT_EQ(enemy.y, 400 + enemy.vy);
        EXPECT_EQ(enemy.facing, c.facing);
        EXPECT_EQ(enemy.tile.col, 11);
    }
}

TEST_F(ChaseStepTest, ItsMeasuresAreSinglePrecision) {
    struct Case {
        const char* what;
        double speed;
        double enemyX;   // on row 10, walking to the corner of (11, 10) at x 440
        double playerX;  // on row 10, far beyond unless said
        bool plans;
    };
    const Case cases[] = {
        {"1.49999999 px short rounds to 1.5, not below the speed", 1.5, 440 - 1.49999999, 1000, false},
        {"1.4999 px short is below the speed", 1.5, 440 - 1.4999, 1000, true},
        {"40.000001 px from the player rounds to 40, not beyond it", 2.5, 439, 479.000001, false},
        {"40.00001 px from the player is beyond it", 2.5, 439, 479.00001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject enemy = Enemy(10, 10, c.speed);
        enemy.x = c.enemyX;
        enemy.tile = TileCoord{11, 10};
        PlacePlayer(c.playerX, 400);
        ChaseStep(&enemy, false);
        EXPECT_EQ(enemy.tile.col, c.plans ? 12 : 11);
    }
}

}  // namespace
