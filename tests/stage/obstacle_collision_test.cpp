// The wall collision after a free move, the realignment into an open lane and
// the slide along a wall, as tables over small fields.
#include <gtest/gtest.h>

#include <vector>

#include "field_fixture.h"
#include "stage/obstacle_collision.h"
#include "stage/player_movement.h"

namespace {

// A is the per-axis distance of one diagonal step, so targets such as 403.5 - A, 400 - A are one
// diagonal frame away from the start.
constexpr double A = 3.535533906865475;

// One table row: the box is moved from (fromX, fromY) to (toX, toY) over a field whose listed
// cells hold wallValue. The row then gives the expected position, blocked flag and wall contact.
// wallValue stays 1 except in the last row.
struct CollisionCase {
    const char* what;
    double fromX, fromY, toX, toY;
    std::vector<CellAt> walls;
    double x, y;
    int blocked;
    int contact;
    int wallValue = 1;
};

// In "left into a wall" the box goes from x 402 to 397 with a wall at row 10, column 9. It ends at
// 400, the left edge of column 10 (10 × 40). In the half-pixel row it keeps x 400.5, so only an
// overlap of a whole pixel snaps it back.
TEST(CollideWithObstacles, StopsTheBoxAsTheCellsSay) {
    // clang-format off
    const std::vector<CollisionCase> cases = {
        {"left into a wall", 402, 400, 397, 400, {{10, 9}}, 400, 400, 1, CONTACT_BLOCKED},
        {"right, half a pixel into the wall", 395.5, 400, 400.5, 400, {{10, 11}}, 400.5, 400, 0, CONTACT_NONE},
        {"right, a whole pixel into the wall", 396, 400, 401, 400, {{10, 11}}, 400, 400, 1, CONTACT_BLOCKED},
        {"down onto a floor", 400, 396, 400, 401, {{11, 10}}, 400, 400, 1, CONTACT_BLOCKED},
        {"up along a wall at the left", 403.5, 400, 403.5 - A, 400 - A, {{9, 9}, {10, 9}}, 400, 400 - A, 1,
         CONTACT_SLIDE_UP},
        {"down-left: back on its own row, then the wall", 403.5, 400, 403.5 - A, 400 + A, {{10, 9}, {11, 9}}, 400,
         400, 1, CONTACT_SLIDE_DOWN},
        {"an inner corner up-left", 403.5, 400, 403.5 - A, 400 - A, {{9, 9}, {9, 10}, {9, 11}, {10, 9}}, 400, 400, 1,
         CONTACT_BLOCKED},
        {"up-right snaps a whole cell back", 396.8, 400, 396.8 + A, 400 - A, {{9, 9}, {9, 10}, {9, 11}, {10, 11}},
         360, 400, 1, CONTACT_BLOCKED},
        {"two rows before, a convex corner ahead", 403.5, 402, 403.5 - A, 402 - A, {{9, 9}}, 403.5 - A, 400, 1,
         CONTACT_SLIDE_LEFT},
        {"two rows before, the wall at the side", 403.5, 405, 403.5 - A, 405 - A, {{10, 9}, {11, 9}}, 400, 405 - A,
         1, CONTACT_SLIDE_UP},
        {"free corner, ceiling over the trailing column", 403.5, 403.5, 403.5 - A, 403.5 - A, {{9, 10}}, 403.5 - A,
         400, 1, CONTACT_SLIDE_LEFT},
        {"free corner, wall beside the trailing row", 403.5, 403.5, 403.5 - A, 403.5 - A, {{10, 9}}, 400, 403.5 - A,
         1, CONTACT_SLIDE_UP},
        {"any obstacle value blocks", 402, 400, 397, 400, {{10, 9}}, 400, 400, 1, CONTACT_BLOCKED, 7},
    };
    // clang-format on
    for (const CollisionCase& c : cases) {
        SCOPED_TRACE(c.what);
        Field field;
        // Walls go straight into obstacleMap as row and column, so a CellAt of {10, 9} is row 10,
        // column 9, the left neighbour of the cell at (400, 400).
        for (CellAt wall : c.walls) obstacleMap[wall.row][wall.col] = c.wallValue;
        // Only x and y change after PlayerAt, so whatever it recorded for the start point stays as
        // the previous position, and the call sees the whole move from the start to the target.
        GameObject p = PlayerAt(c.fromX, c.fromY);
        p.x = c.toX;
        p.y = c.toY;
        CollideWithObstacles(&p);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so expectations built from A need
        // not match to the bit.
        EXPECT_DOUBLE_EQ(p.x, c.x);
        EXPECT_DOUBLE_EQ(p.y, c.y);
        EXPECT_EQ(p.blocked, c.blocked);
        EXPECT_EQ(p.wallContact, c.contact);
    }
}

// Moving without meeting a wall, or not moving at all, must keep blocked and wallContact as they
// were before the call.
TEST(CollideWithObstacles, AFreeMoveOrNoMoveLeavesTheContactAlone) {
    Field field;
    field.Block({{10, 9}});
    GameObject p = PlayerAt(400, 405);
    p.blocked = 1;
    p.wallContact = CONTACT_SLIDE_UP;
    // Moving from y 405 to 400 stays in column 10, while the wall is in column 9, so nothing is
    // hit.
    p.y = 400;  // straight up past the wall at the side
    CollideWithObstacles(&p);
    EXPECT_EQ(p.blocked, 1);
    EXPECT_EQ(p.wallContact, CONTACT_SLIDE_UP);
    // With the previous position equal to the current one the move is zero, and the second call
    // must change neither y nor the contact.
    p.prevX = p.x;
    p.prevY = p.y;
    CollideWithObstacles(&p);
    EXPECT_DOUBLE_EQ(p.y, 400);
    EXPECT_EQ(p.wallContact, CONTACT_SLIDE_UP);
}

TEST(CollideWithObstacles, CellsOutsideTheFieldAreWalls) {
    Field field;
    // At the top edge the row above the field stops an upward move, once the
    // box reaches a whole cell out.
    GameObject p = PlayerAt(400, 0);
    p.y = -5;
    CollideWithObstacles(&p);
    EXPECT_DOUBLE_EQ(p.y, -5);  // -5 / 40 rounds toward zero, to row 0
    EXPECT_EQ(p.blocked, 0);
    // Here y goes from -38 to -43, and -43 / 40 truncates to row -1, above the field. That row
    // counts as a wall, so the box is put back at y 0 and marked blocked.
    p = PlayerAt(400, -38);
    p.y = -43;
    CollideWithObstacles(&p);
    EXPECT_DOUBLE_EQ(p.y, 0);
    EXPECT_EQ(p.wallContact, CONTACT_BLOCKED);
    // Far below the field every cell is a wall.
    p = PlayerAt(1003, 6400);
    // At y 6400 the box is in row 160, far past the 64 rows. A step right from 1003 to 1008 is
    // pushed back to 1000, the edge of column 25.
    p.x = 1008;
    CollideWithObstacles(&p);
    EXPECT_DOUBLE_EQ(p.x, 1000);
    EXPECT_EQ(p.blocked, 1);
}

// One row: the box at (x, y) heading in direction, with walls, an optional arrow tile on row 10,
// column 9, and stone shoes if shoes is set. It then gives the position, direction and blocked
// flag expected after one realignment.
struct RealignCase {
    const char* what;
    double x, y;
    int direction;
    std::vector<CellAt> walls;
    int slidingTile;  // on the left neighbour (10, 9)
    bool shoes;
    double toX, toY;
    int toDirection;
    int blocked;
};

// In "left, 12 px off the lane" y 412 is pulled up to the row line at 400 and x takes a 5 px step
// to 395. At y 420 both lines are 20 px away and the box goes down to 440, so a tie picks the
// lower lane.
TEST(RealignToOpening, LinesTheBoxUpWithAnOpenLane) {
    const std::vector<RealignCase> cases = {
        {"left, 12 px off the lane", 400, 412, DIR_LEFT, {}, 0, false, 395, 400, DIR_LEFT, 0},
        {"left, 20 px above the lower lane", 400, 420, DIR_LEFT, {}, 0, false, 395, 440, DIR_LEFT, 0},
        {"left onto the line already", 400, 400, DIR_LEFT, {}, 0, false, 400, 400, DIR_LEFT, 1},
        {"left into a wall", 400, 412, DIR_LEFT, {{10, 9}}, 0, false, 400, 412, DIR_LEFT, 1},
        {"up-left 4.9 px off", 410, 404.9, DIR_UP_LEFT, {}, 0, false, 405, 400, DIR_LEFT, 0},
        {"up-left 5 px off, upper lane too far", 410, 405, DIR_UP_LEFT, {}, 0, false, 410, 405, DIR_UP_LEFT, 1},
        {"up-left 5 px off, upper lane near", 403, 405, DIR_UP_LEFT, {}, 0, false, 400, 400, DIR_UP, 0},
        {"up-left on both lines", 400, 405, DIR_UP_LEFT, {}, 0, false, 400, 405, DIR_UP_LEFT, 1},
        {"down-right 3 px off", 398, 397, DIR_DOWN_RIGHT, {}, 0, false, 403, 400, DIR_RIGHT, 0},
        {"down, 15 px off", 385, 400, DIR_DOWN, {}, 0, false, 400, 405, DIR_DOWN, 0},
        {"left onto an arrow carrying right", 400, 412, DIR_LEFT, {}, TILE_SLIDE_RIGHT, false, 400, 412, DIR_LEFT, 1},
        {"the same arrow in stone shoes", 400, 412, DIR_LEFT, {}, TILE_SLIDE_RIGHT, true, 395, 400, DIR_LEFT, 0},
        {"an arrow along the move", 400, 412, DIR_LEFT, {}, TILE_SLIDE_LEFT, false, 395, 400, DIR_LEFT, 0},
    };
    for (const RealignCase& c : cases) {
        SCOPED_TRACE(c.what);
        Field field;
        field.Block(c.walls);
        // The arrow is placed only when the row names one, since 0 means plain floor.
        if (c.slidingTile) field.Tiles({{10, 9}}, c.slidingTile);
        GameObject shoes;
        GameObject p = PlayerAt(c.x, c.y);
        // Setting heldShoes to this object's address is how the row asks for stone shoes.
        if (c.shoes) p.heldShoes = &shoes;
        p.direction = c.direction;
        p.blocked = 1;
        p.wallContact = CONTACT_BLOCKED;
        RealignToOpening(&p);
        EXPECT_DOUBLE_EQ(p.x, c.toX);
        EXPECT_DOUBLE_EQ(p.y, c.toY);
        EXPECT_EQ(p.direction, c.toDirection);
        EXPECT_EQ(p.blocked, c.blocked);
        EXPECT_EQ(p.wallContact, c.blocked ? CONTACT_BLOCKED : CONTACT_NONE);
    }
}

// A blocked value of 0 and a value of 2 must both leave the position and the flag as they were.
TEST(RealignToOpening, ActsOnlyWhileBlockedIsExactlyOne) {
    Field field;
    for (int blocked : {0, 2}) {
        GameObject p = PlayerAt(400, 412);
        p.direction = DIR_LEFT;
        p.blocked = blocked;
        RealignToOpening(&p);
        EXPECT_DOUBLE_EQ(p.x, 400);
        EXPECT_DOUBLE_EQ(p.y, 412);
        EXPECT_EQ(p.blocked, blocked);
    }
}

// One row: the wall contact and the previous and current directions on entry, then the velocity,
// blocked flag and contact expected after SlideAlongWall.
struct SlideCase {
    int contact;
    int previous, direction;
    double vx, vy;
    int blocked;
    int toContact;
};

// Keeping a diagonal on the same wall side keeps the slide, for example SLIDE_UP from up-left to
// up-right gives velocity (0, -5). A change to a straight direction lets go and keeps the entry
// velocity.
TEST(SlideAlongWall, SlidesOnTheWallsFreeWayAndLetsGoOnAChange) {
    // The velocity on entry is (9, 9): a release leaves it for the corner assist.
    const SlideCase cases[] = {
        {CONTACT_SLIDE_UP, DIR_UP_LEFT, DIR_UP_LEFT, 0, -5, 1, CONTACT_SLIDE_UP},
        {CONTACT_SLIDE_UP, DIR_UP_LEFT, DIR_UP_RIGHT, 0, -5, 1, CONTACT_SLIDE_UP},
        {CONTACT_SLIDE_UP, DIR_UP_LEFT, DIR_LEFT, 9, 9, 0, CONTACT_NONE},
        {CONTACT_SLIDE_LEFT, DIR_DOWN_LEFT, DIR_DOWN_LEFT, -5, 0, 1, CONTACT_SLIDE_LEFT},
        {CONTACT_SLIDE_LEFT, DIR_UP_LEFT, DIR_UP_RIGHT, 9, 9, 0, CONTACT_NONE},
        {CONTACT_SLIDE_RIGHT, DIR_UP_RIGHT, DIR_DOWN_RIGHT, 5, 0, 1, CONTACT_SLIDE_RIGHT},
        {CONTACT_SLIDE_DOWN, DIR_DOWN_LEFT, DIR_DOWN_RIGHT, 0, 5, 1, CONTACT_SLIDE_DOWN},
        {CONTACT_SLIDE_DOWN, DIR_DOWN_LEFT, DIR_DOWN, 9, 9, 0, CONTACT_NONE},
        {CONTACT_BLOCKED, DIR_LEFT, DIR_LEFT, 0, 0, 1, CONTACT_BLOCKED},
        {CONTACT_BLOCKED, DIR_LEFT, DIR_NONE, 0, 0, 0, CONTACT_NONE},
        {CONTACT_NONE, DIR_NONE, DIR_NONE, 0, 0, 1, CONTACT_NONE},
        {CONTACT_NONE, DIR_NONE, DIR_RIGHT, 0, 0, 0, CONTACT_NONE},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "contact " << c.contact << " from " << c.previous << " to " << c.direction);
        GameObject p = PlayerAt(400, 400);
        p.blocked = 1;
        p.wallContact = c.contact;
        p.prevDirection = c.previous;
        p.direction = c.direction;
        p.vx = p.vy = 9;
        SlideAlongWall(&p);
        EXPECT_DOUBLE_EQ(p.vx, c.vx);
        EXPECT_DOUBLE_EQ(p.vy, c.vy);
        EXPECT_EQ(p.blocked, c.blocked);
        EXPECT_EQ(p.wallContact, c.toContact);
        // Every row also expects prevDirection to take on the current direction.
        EXPECT_EQ(p.prevDirection, c.direction);
    }
}

}  // namespace
