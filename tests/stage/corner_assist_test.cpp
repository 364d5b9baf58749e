// The corner assist on the wall slide: the turn into an opening within 5 px,
// the stop flush at a wall of obstacle 1, as a table over small fields.
#include <gtest/gtest.h>

#include <vector>

#include "field_fixture.h"
#include "stage/corner_assist.h"
#include "stage/obstacle_collision.h"

namespace {

// One assist case: the player's corner, its wall contact and direction, the velocity the wall
// slide left, a field of walls and one optional arrow cell, and the expected velocity and blocked
// flag. Worked case: sliding left at x 402 facing down-left turns with vx -2, the exact distance
// to the opening, and vy 5.
struct CornerCase {
    const char* what;
    double x, y;
    // Contact says which wall slide the player was in; direction is the way held, which picks the
    // side to turn to.
    int contact, direction;
    double vx, vy;  // as the wall slide left them
    std::vector<CellAt> walls;
    // The obstacle value given to every wall; only 1 stops the box flush, while 2 neither stops it
    // nor counts as an opening.
    int wallValue;
    CellAt slidingCell;
    // 0 means no arrow; otherwise the tile code is laid on slidingCell.
    int slidingTile;
    double toVx, toVy;
    // The blocked flag expected after the assist; 0 means it turned or stopped flush.
    int blocked;
};

// Each case's field is open floor but for its walls (of the case's obstacle
// value) and its one arrow cell; the velocity on entry is the wall slide's.
TEST(AssistCorner, TurnsIntoOpeningsAndStopsAtWalls) {
    // clang-format off
    const std::vector<CornerCase> cases = {
        {"5 px short of the opening turns", 405, 400, CONTACT_SLIDE_LEFT, DIR_UP_LEFT, -5, 0, {}, 1, {}, 0, -5, -5, 0},
        {"5.5 px short slides on", 405.5, 400, CONTACT_SLIDE_LEFT, DIR_UP_LEFT, -5, 0, {}, 1, {}, 0, -5, 0, 1},
        {"down-left turns down", 402, 400, CONTACT_SLIDE_LEFT, DIR_DOWN_LEFT, -5, 0, {}, 1, {}, 0, -2, 5, 0},
        {"an opening with any obstacle is none", 405, 400, CONTACT_SLIDE_LEFT, DIR_UP_LEFT, -5, 0, {{9, 10}}, 2, {},
         0, -5, 0, 1},
        {"an arrow carrying down bars the turn up", 405, 400, CONTACT_SLIDE_LEFT, DIR_UP_LEFT, -5, 0, {}, 1,
         {9, 10}, TILE_SLIDE_DOWN, -5, 0, 1},
        {"an arrow carrying up does not", 405, 400, CONTACT_SLIDE_LEFT, DIR_UP_LEFT, -5, 0, {}, 1, {9, 10},
         TILE_SLIDE_UP, -5, -5, 0},
        {"a wall ahead stops the box flush", 403, 360, CONTACT_SLIDE_LEFT, DIR_DOWN_LEFT, -5, 0, {{10, 10}, {9, 9}},
         1, {}, 0, -3, 0, 1},
        {"the stop wins over the turn's velocity", 403, 400, CONTACT_SLIDE_LEFT, DIR_UP_LEFT, -5, 0, {{10, 9}}, 1,
         {}, 0, -3, 0, 0},
        {"obstacle 2 ahead does not stop", 403, 360, CONTACT_SLIDE_LEFT, DIR_DOWN_LEFT, -5, 0, {{10, 10}, {9, 9}}, 2,
         {}, 0, -5, 0, 1},
        {"aligned, sliding right, turns straight up", 400, 400, CONTACT_SLIDE_RIGHT, DIR_UP_RIGHT, 5, 0, {}, 1, {},
         0, 0, -5, 0},
        {"aligned, sliding right into a wall", 400, 400, CONTACT_SLIDE_RIGHT, DIR_UP_RIGHT, 5, 0, {{10, 11}}, 1, {},
         0, 0, 0, 0},
        {"sliding right, 4 px short", 396, 400, CONTACT_SLIDE_RIGHT, DIR_DOWN_RIGHT, 5, 0, {}, 1, {}, 0, 4, 5, 0},
        {"sliding up, exactly 5 px short", 400, 405, CONTACT_SLIDE_UP, DIR_UP_LEFT, 0, -5, {}, 1, {}, 0, -5, -5, 0},
        {"sliding up, 6 px short", 400, 406, CONTACT_SLIDE_UP, DIR_UP_RIGHT, 0, -5, {}, 1, {}, 0, 0, -5, 1},
        {"sliding up to a ceiling", 440, 403, CONTACT_SLIDE_UP, DIR_UP_RIGHT, 0, -5, {{9, 11}, {10, 12}}, 1, {}, 0,
         0, -3, 1},
        {"sliding down, 4 px short", 400, 396, CONTACT_SLIDE_DOWN, DIR_DOWN_RIGHT, 0, 5, {}, 1, {}, 0, 5, 4, 0},
        {"sliding down onto a floor", 440, 397, CONTACT_SLIDE_DOWN, DIR_DOWN_LEFT, 0, 5, {{11, 11}, {10, 10}}, 1, {},
         0, 0, 3, 1},
        {"a dead stop stands", 403, 400, CONTACT_BLOCKED, DIR_LEFT, 7, 7, {}, 1, {}, 0, 0, 0, 1},
        {"a release stands", 403, 400, CONTACT_NONE, DIR_LEFT, 7, 7, {}, 1, {}, 0, 0, 0, 1},
    };
    // clang-format on
    for (const CornerCase& c : cases) {
        // Each case builds its own Field, so walls never carry over.
        SCOPED_TRACE(c.what);
        Field field;
        field.Block(c.walls, c.wallValue);
        if (c.slidingTile) field.Tiles({c.slidingCell}, c.slidingTile);
        GameObject shoes;
        GameObject p = PlayerAt(c.x, c.y);
        // A held pair of shoes is set to show that it has no effect on the result.
        p.heldShoes = &shoes;  // shoes change nothing here
        // The assist is entered in the state the wall slide leaves: blocked, with a contact.
        p.blocked = 1;
        p.wallContact = c.contact;
        p.direction = c.direction;
        p.vx = c.vx;
        p.vy = c.vy;
        AssistCorner(&p);
        EXPECT_DOUBLE_EQ(p.vx, c.toVx);
        EXPECT_DOUBLE_EQ(p.vy, c.toVy);
        EXPECT_EQ(p.blocked, c.blocked);
        // Clearing blocked also clears the contact; a case that stays blocked keeps the contact it
        // started with.
        EXPECT_EQ(p.wallContact, c.blocked ? c.contact : CONTACT_NONE);
        // The assist only sets velocity; the position is never moved.
        EXPECT_DOUBLE_EQ(p.x, c.x);
        EXPECT_DOUBLE_EQ(p.y, c.y);
    }
}

}  // namespace
