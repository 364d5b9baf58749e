// The player's frame: the direction from the buttons, the facing, and which
// of its roads a frame takes, over small fields built in the test.
#include <gtest/gtest.h>

#include <vector>

#include "field_fixture.h"
#include "shell/input.h"
#include "stage/behaviors.h"
#include "stage/contact.h"
#include "stage/obstacle_collision.h"
#include "stage/player_movement.h"

namespace {

constexpr double A = 3.535533906865475;

struct Buttons {
    int up, down, left, right;
};

class PlayerMovementTest : public ::testing::Test {
protected:
    void SetUp() override { ClearInput(); }
    void TearDown() override { ClearInput(); }
    static void Hold(Buttons b) {
        buttonUp = b.up;
        buttonDown = b.down;
        buttonLeft = b.left;
        buttonRight = b.right;
    }
    Field field;
};

constexpr int H = BUTTON_HELD;
constexpr int J = BUTTON_JUST_PRESSED;

TEST_F(PlayerMovementTest, ButtonsGiveADirectionAndAMoveAndAFacing) {
    struct Case {
        Buttons buttons;
        int direction;
        double vx, vy;
        int facing;  // from FACE_DOWN
    };
    // clang-format off
    const Case cases[] = {
        {{H, 0, H, 0}, DIR_UP_LEFT, -A, -A, FACE_LEFT},
        {{J, 0, 0, 0}, DIR_UP, 0, -5, FACE_UP},
        {{H, 0, 0, J}, DIR_UP_RIGHT, A, -A, FACE_RIGHT},
        {{0, 0, J, 0}, DIR_LEFT, -5, 0, FACE_LEFT},
        {{0, 0, 0, 0}, DIR_NONE, 0, 0, FACE_DOWN},
        {{0, 0, 0, H}, DIR_RIGHT, 5, 0, FACE_RIGHT},
        {{0, J, J, 0}, DIR_DOWN_LEFT, -A, A, FACE_LEFT},
        {{0, H, 0, 0}, DIR_DOWN, 0, 5, FACE_DOWN},
        {{0, H, 0, H}, DIR_DOWN_RIGHT, A, A, FACE_RIGHT},
        {{H, 0, H, J}, DIR_UP, 0, -5, FACE_UP},
        {{H, J, H, 0}, DIR_LEFT, -5, 0, FACE_LEFT},
        {{H, H, H, H}, DIR_NONE, 0, 0, FACE_DOWN},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction);
        Hold(c.buttons);
        EXPECT_EQ(ReadDirectionCode(), c.direction);
        GameObject p = PlayerAt(1000, 1000);
        p.facing = FACE_DOWN;
        p.direction = DIR_LEFT;
        BehavePlayer(&p);
        EXPECT_EQ(p.direction, c.direction);
        EXPECT_EQ(p.prevDirection, DIR_LEFT);
        EXPECT_EQ(p.facing, c.facing);
        EXPECT_EQ(p.prevFacing, FACE_DOWN);
        // The move is the table's, to the last bit of the double.
        EXPECT_EQ(p.x, 1000 + c.vx);
        EXPECT_EQ(p.y, 1000 + c.vy);
        EXPECT_EQ(p.vx, c.vx);
        EXPECT_EQ(p.vy, c.vy);
        EXPECT_EQ(p.prevX, 1000);
        EXPECT_EQ(p.prevY, 1000);
    }
    // Not 5 / sqrt(2), which differs in the ninth decimal.
    EXPECT_NE(playerVelocityTable[DIR_DOWN_RIGHT].vx, 3.5355339059327378);
}

TEST_F(PlayerMovementTest, WalksIntoAWallAndAlongIt) {
    // A wall at the left over column 9, with the way up open.
    field.Block({{8, 9}, {9, 9}, {10, 9}, {11, 9}});
    GameObject p = PlayerAt(403.5, 400);
    Hold({H, 0, H, 0});
    BehavePlayer(&p);  // stopped on its horizontal part
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 400 - A);
    EXPECT_EQ(p.wallContact, CONTACT_SLIDE_UP);
    BehavePlayer(&p);  // the wall slide: 5 px straight up, no collision test
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, 395 - A);
    EXPECT_EQ(p.vx, 0);
    EXPECT_EQ(p.vy, -5);
    EXPECT_EQ(p.blocked, 1);
    EXPECT_EQ(p.prevY, 400 - A);
    // Plain up lets go of the wall: a still frame, then the free road.
    Hold({H, 0, 0, 0});
    BehavePlayer(&p);
    EXPECT_EQ(p.y, 395 - A);
    EXPECT_EQ(p.blocked, 0);
    EXPECT_EQ(p.wallContact, CONTACT_NONE);
    BehavePlayer(&p);
    EXPECT_EQ(p.y, 390 - A);
}

TEST_F(PlayerMovementTest, TheBlockedRoadDoesNotUndoAMoveIntoAnObstacle) {
    // Sliding left under a ceiling toward a cell of obstacle 2: only a 1 stops it.
    field.Block({{9, 8}, {9, 9}, {9, 10}, {9, 11}});
    field.Block({{10, 9}}, 2);
    GameObject p = PlayerAt(403, 400);
    p.blocked = 1;
    p.wallContact = CONTACT_SLIDE_LEFT;
    p.direction = p.prevDirection = DIR_UP_LEFT;
    Hold({H, 0, H, 0});
    BehavePlayer(&p);
    EXPECT_EQ(p.x, 398);
    EXPECT_EQ(p.y, 400);
    EXPECT_EQ(p.blocked, 1);
}

TEST_F(PlayerMovementTest, ARealigningFrameGoesTenPixels) {
    GameObject p = PlayerAt(400, 412);
    p.blocked = 1;
    p.wallContact = CONTACT_BLOCKED;
    p.direction = DIR_UP;
    Hold({0, 0, H, 0});
    BehavePlayer(&p);
    EXPECT_EQ(p.x, 390);
    EXPECT_EQ(p.y, 400);
    EXPECT_EQ(p.prevX, 395);
    EXPECT_EQ(p.direction, DIR_LEFT);
    EXPECT_EQ(p.blocked, 0);
}

TEST_F(PlayerMovementTest, AFrameTheSlipperyFloorTakesReadsNoButtons) {
    field.Tiles({{10, 10}}, TILE_SLIDE_RIGHT);
    GameObject p = PlayerAt(400, 400);
    p.prevX = p.prevY = 7;
    p.direction = DIR_NONE;
    p.facing = FACE_UP;
    p.prevFacing = FACE_LEFT;
    Hold({0, H, H, 0});
    BehavePlayer(&p);  // the slide starts: facing right, no motion
    EXPECT_EQ(p.slide, TILE_SLIDE_RIGHT);
    EXPECT_EQ(p.x, 400);
    BehavePlayer(&p);
    EXPECT_EQ(p.x, 407.5);
    EXPECT_EQ(p.y, 400);
    EXPECT_EQ(p.direction, DIR_NONE);
    EXPECT_EQ(p.facing, FACE_RIGHT);
    EXPECT_EQ(p.prevFacing, FACE_LEFT);
    EXPECT_EQ(p.prevX, 7);
    EXPECT_EQ(p.prevY, 7);

    // In stone shoes the same arrow is floor to walk on.
    GameObject shoes;
    GameObject q = PlayerAt(400, 400);
    q.heldShoes = &shoes;
    BehavePlayer(&q);
    EXPECT_EQ(q.slide, 1);
    EXPECT_EQ(q.direction, DIR_DOWN_LEFT);
    EXPECT_EQ(q.x, 400 - A);
    EXPECT_EQ(q.y, 400 + A);
}

TEST_F(PlayerMovementTest, AFlyingPlayerIsMovedByTheFlightAlone) {
    GameObject p = PlayerAt(400, 400);
    p.state = STATE_KNOCKED_AWAY;
    p.flightVx0 = 5.5;
    p.flightVy0 = -15.5;
    p.flightAy = 1.2345;
    p.direction = DIR_UP;
    GameObject twin = p;
    Hold({0, 0, 0, H});
    BehavePlayer(&p);
    StepKnockAway(&twin);
    EXPECT_EQ(p.x, twin.x);
    EXPECT_EQ(p.y, twin.y);
    EXPECT_EQ(p.direction, DIR_UP);
    EXPECT_EQ(p.state, twin.state);
}

TEST_F(PlayerMovementTest, TheGonePlayerKeepsItsDirectionAndStaysOutsideTheField) {
    // Far below the field every cell reads as a wall, and none is read from
    // the maps (the sanitizers see to that).
    GameObject p = PlayerAt(1003, 6400);
    p.state = STATE_GONE;
    p.direction = p.prevDirection = DIR_RIGHT;
    Hold({0, 0, H, 0});
    for (int frame = 0; frame < 5; ++frame) BehavePlayer(&p);
    EXPECT_EQ(p.direction, DIR_RIGHT);
    EXPECT_EQ(p.x, 1000);
    EXPECT_EQ(p.y, 6400);
    EXPECT_EQ(p.blocked, 1);

    GameObject still = PlayerAt(1003, 6400);
    still.state = STATE_GONE;
    still.direction = DIR_NONE;
    for (int frame = 0; frame < 5; ++frame) BehavePlayer(&still);
    EXPECT_EQ(still.x, 1003);
    EXPECT_EQ(still.y, 6400);
}

}  // namespace
