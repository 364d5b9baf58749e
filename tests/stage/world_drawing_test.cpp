#include "stage_fixture.h"

using namespace stage_fixture;

namespace {

struct ScrollCase {
    double offset, move, expected;
};

TEST(ScrollParallax, OneCorrectionBackIntoRange) {
    const ScrollCase cases[] = {
        {-80, 0, -80},     // the lower bound itself stays
        {0, 0, -80},       // exactly 0 takes the subtraction
        {-80, 2.5, 0},     // -80.5 wraps to 0, not to -0.5
        {-40, 50, -50},    // moving right scrolls left by a fifth
        {-40, -250, -70},  // +10 comes back once
        {-10, -450, 0},    // a warp of 450 px left: 80 is still 0 after one correction
        {-10, -600, 30},   // ... and beyond it stays out of range for this frame
    };
    for (const ScrollCase& c : cases) {
        EXPECT_DOUBLE_EQ(ScrollParallax(c.offset, c.move), c.expected) << c.offset << " moved " << c.move;
    }
}

class WorldDrawingTest : public StageSceneTest {
protected:
    void Draw() {
        ClearScreen();
        DrawWorld();
    }
    static bool IsBackground(int x, int y) { return Is(x, y, BACKGROUND0) || Is(x, y, BACKGROUND1); }
};

TEST_F(WorldDrawingTest, FirstCallOfTheRunSetsTheOffsetsToMinus80AndGonePlayerStopsTheScroll) {
    LoadStage();
    Draw();
    EXPECT_EQ(parallaxOffsetX, -80);
    EXPECT_EQ(parallaxOffsetY, -80);

    playerObject->x -= 25;  // flying off still scrolls, against the move
    playerObject->state = STATE_KNOCKED_AWAY;
    Draw();
    EXPECT_EQ(parallaxOffsetX, -75);

    playerObject->x -= 25;
    playerObject->y += 100;
    playerObject->state = STATE_GONE;
    Draw();
    EXPECT_EQ(parallaxOffsetX, -75);
    EXPECT_EQ(parallaxOffsetY, -80);
    EXPECT_EQ(parallaxPrevY, playerObject->y);
}

TEST_F(WorldDrawingTest, BackgroundFrameChangesEvery41Calls) {
    Grid tiles = WalledTiles();
    tiles[10][11] = 8;  // background shows through this cell, right of the player
    LoadStage(DefaultObjects(), tiles);
    const int x = 300 + 40 + 20, y = 220 + 20;
    std::vector<int> frameOfCall;
    for (int call = 1; call <= 83; ++call) {
        Draw();
        ASSERT_TRUE(IsBackground(x, y)) << call;
        frameOfCall.push_back(Is(x, y, BACKGROUND1) ? 1 : 0);
    }
    EXPECT_EQ(frameOfCall[40], 0);  // call 41
    EXPECT_EQ(frameOfCall[41], 1);  // call 42
    EXPECT_EQ(frameOfCall[81], 1);  // call 82
    EXPECT_EQ(frameOfCall[82], 0);  // call 83
}

TEST_F(WorldDrawingTest, CellsFollowTheCameraRuleAndTheirCodes) {
    Grid tiles = WalledTiles();
    tiles[10][13] = TILE_WALL;
    tiles[10][14] = TILE_SEE_THROUGH;
    tiles[10][15] = 7;
    tiles[10][16] = 9;
    LoadStage(DefaultObjects(), tiles);
    // Each coordinate is cut by itself: 520 - trunc(400.9) + 300 = 420.
    playerObject->x = 400.9;
    playerObject->y = 400.5;
    Draw();
    const int y = 230;
    EXPECT_TRUE(Is(419, y, FLOOR_AREA[0]));
    EXPECT_TRUE(Is(420, y, WALL_AREA[0]));
    EXPECT_TRUE(Is(459, y, WALL_AREA[0]));
    EXPECT_TRUE(IsBackground(465, y));     // left half of the see-through cell
    EXPECT_TRUE(Is(485, y, SEE_THROUGH));  // its right half
    EXPECT_TRUE(IsBackground(520, y));     // code 7
    EXPECT_TRUE(IsBackground(560, y));     // code 9
    EXPECT_TRUE(Is(600, y, FLOOR_AREA[0]));
}

// Wherever the map reaches, its cells cover the screen; beyond its edges the
// background shows.
TEST_F(WorldDrawingTest, WindowCoversTheScreenAndStopsAtTheMapEdges) {
    Grid floor{};  // all floor, so every map pixel is floor
    LoadStage(DefaultObjects(), floor, floor);
    // Places the player as a stage load would, so no jump scrolls the
    // background off its cover.
    auto place = [](double x, double y) {
        playerObject->x = parallaxPrevX = x;
        playerObject->y = parallaxPrevY = y;
    };
    const struct { double x, y; } inside[] = {{1000, 1000}, {1039.9, 1039.9}, {1020.5, 1001}, {320, 240}, {2200, 2280}};
    for (const auto& at : inside) {
        place(at.x, at.y);
        Draw();
        for (int y = 0; y < 480; y += 7) {
            for (int x = 0; x < 640; x += 7) {
                ASSERT_TRUE(Is(x, y, FLOOR_AREA[0])) << at.x << "," << at.y << " pixel " << x << "," << y;
            }
        }
    }

    place(0, 0);
    Draw();
    EXPECT_TRUE(IsBackground(299, 300));
    EXPECT_TRUE(Is(300, 300, FLOOR_AREA[0]));
    EXPECT_TRUE(IsBackground(400, 219));
    EXPECT_TRUE(Is(400, 220, FLOOR_AREA[0]));

    place(63 * 40, 63 * 40);
    Draw();
    EXPECT_TRUE(Is(339, 259, FLOOR_AREA[0]));
    EXPECT_TRUE(IsBackground(340, 250));
    EXPECT_TRUE(IsBackground(320, 260));

    // Flown far off the field: only the background is drawn.
    place(75 * 40, 63 * 40);
    Draw();
    for (int x = 0; x < 640; x += 40) EXPECT_TRUE(IsBackground(x, 240)) << x;
}

}  // namespace
