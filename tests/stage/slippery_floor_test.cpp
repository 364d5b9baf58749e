// Slippery floor: entries refused against an arrow with their side steps,
// slides started, run and chained, and stone shoes that break on leaving it.
#include <gtest/gtest.h>

#include <vector>

#include "field_fixture.h"
#include "shell/asset_slots.h"
#include "shell/input.h"
#include "stage/behaviors.h"
#include "stage/slippery_floor.h"
#include "stage_fixture.h"

namespace {

// A·√2 = 5, so moving A on both axes covers 5 px along a diagonal, the same distance as the vx of
// −5 in the straight cases.
constexpr double A = 3.535533906865475;

// One grid cell to set before a case: for arrows, code goes into tileMap; for walls, it goes into
// obstacleMap.
struct TileCell {
    int row, col, code;
};

// One row of the refusal table: the player's start, heading and velocity, the cells to lay around
// it, and what UpdateSlide should return and where it should leave the player. The same result is
// also what blocked must read.
struct RefusalCase {
    const char* what;
    double x, y;
    int direction;
    double vx, vy;
    std::vector<TileCell> arrows;
    std::vector<TileCell> walls;  // code: the obstacle value
    int result;
    double toX, toY;
};

// A slide that ends at x 440 reaches column 11 in the next test, so a cell is 40 px and (400, 400)
// is the top-left corner of row 10, column 10. A refusal returns 1, moves the player to the cell's
// edge and clears its heading. The diagonal rows show where the side step lands: up-left from
// (403, 403) against a right arrow ends at x 400 and y 403 − 5 = 398.
TEST(UpdateSlide, RefusesAnEntryAgainstAnArrow) {
    const int R = TILE_SLIDE_RIGHT, L = TILE_SLIDE_LEFT, U = TILE_SLIDE_UP, D = TILE_SLIDE_DOWN;
    // clang-format off
    const std::vector<RefusalCase> cases = {
        {"walking left, within 5 px", 403, 400, DIR_LEFT, -5, 0, {{10, 9, R}}, {}, 1, 400, 400},
        {"walking left, 6 px off", 406, 400, DIR_LEFT, -5, 0, {{10, 9, R}}, {}, 0, 406, 400},
        {"an arrow along the way in", 403, 400, DIR_LEFT, -5, 0, {{10, 9, L}}, {}, 0, 403, 400},
        {"still, left, on the cell's edge", 400, 400, DIR_LEFT, 0, 0, {{10, 9, R}}, {}, 1, 400, 400},
        {"still, left, a pixel off", 401, 400, DIR_LEFT, 0, 0, {{10, 9, R}}, {}, 0, 401, 400},
        {"still, right, anywhere in the column", 417, 400, DIR_RIGHT, 0, 0, {{10, 11, L}}, {}, 1, 400, 400},
        {"still, up, on the cell's edge", 400, 400, DIR_UP, 0, 0, {{9, 10, D}}, {}, 1, 400, 400},
        {"still, up, a pixel off", 400, 401, DIR_UP, 0, 0, {{9, 10, D}}, {}, 0, 400, 401},
        {"still, down, anywhere in the row", 400, 405, DIR_DOWN, 0, 0, {{11, 10, U}}, {}, 1, 400, 400},
        {"up-left refused left steps up", 403, 403, DIR_UP_LEFT, -A, -A, {{10, 9, R}}, {}, 1, 400, 398},
        {"... but not out of its row past a wall", 403, 403, DIR_UP_LEFT, -A, -A, {{10, 9, R}}, {{9, 10, 1}}, 1,
         400, 400},
        {"... unless it is more than 5 px down", 403, 407, DIR_UP_LEFT, -A, -A, {{10, 9, R}}, {{9, 10, 1}}, 1, 400,
         402},
        {"... and a wall of 2 lets it through", 403, 403, DIR_UP_LEFT, -A, -A, {{10, 9, R}}, {{9, 10, 2}}, 1, 400,
         398},
        {"down-left refused left steps down", 403, 403, DIR_DOWN_LEFT, -A, A, {{10, 9, R}}, {}, 1, 400, 408},
        {"... or back to its row's edge at a wall", 403, 403, DIR_DOWN_LEFT, -A, A, {{10, 9, R}}, {{11, 10, 1}}, 1,
         400, 400},
        {"up-left refused up steps left", 403, 400, DIR_UP_LEFT, -A, -A, {{9, 10, D}}, {}, 1, 398, 400},
        {"... and stays put beside a wall", 403, 400, DIR_UP_LEFT, -A, -A, {{9, 10, D}}, {{10, 9, 1}}, 1, 403, 400},
        {"up-right refused up steps right", 403, 400, DIR_UP_RIGHT, A, -A, {{9, 10, D}}, {}, 1, 408, 400},
        {"... or snaps to its column beside a wall", 403, 400, DIR_UP_RIGHT, A, -A, {{9, 10, D}}, {{10, 11, 1}}, 1,
         400, 400},
        {"down-left refused down snaps beside a wall", 403, 400, DIR_DOWN_LEFT, -A, A, {{11, 10, U}}, {{10, 9, 1}},
         1, 400, 400},
        {"down-right refused down steps right", 403, 400, DIR_DOWN_RIGHT, A, A, {{11, 10, U}}, {}, 1, 408, 400},
        {"a diagonal is refused sideways first", 403, 403, DIR_UP_LEFT, -A, -A, {{10, 9, R}, {9, 10, D}}, {}, 1,
         400, 398},
    };
    // clang-format on
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so each case's cells are written onto a Field of its own.
        Field field;
        for (const TileCell& t : c.arrows) tileMap[t.row][t.col] = t.code;
        for (const TileCell& w : c.walls) obstacleMap[w.row][w.col] = w.code;
        GameObject o = PlayerAt(c.x, c.y);
        o.direction = c.direction;
        o.vx = c.vx;
        o.vy = c.vy;
        EXPECT_EQ(UpdateSlide(&o), c.result);
        EXPECT_DOUBLE_EQ(o.x, c.toX);
        EXPECT_DOUBLE_EQ(o.y, c.toY);
        // A refused entry clears the heading to DIR_NONE; an accepted one keeps the heading it was
        // given.
        EXPECT_EQ(o.direction, c.result ? DIR_NONE : c.direction);
        EXPECT_EQ(o.blocked, c.result);
        // Neither outcome starts a slide in this same call.
        EXPECT_EQ(o.slide, 0);
    }
}

// Runs UpdateSlide until it gives 0, returning each frame's x (or y).
std::vector<double> SlideFrames(GameObject& o, bool horizontal) {
    // Capped at 40 frames, so a slide that never returns 0 ends the loop instead of hanging the
    // test.
    std::vector<double> frames;
    // The position is read after each call, so the first element is the frame the slide starts in,
    // which has not moved yet (400 in the first case).
    for (int frame = 0; frame < 40 && UpdateSlide(&o) == 1; ++frame) frames.push_back(horizontal ? o.x : o.y);
    return frames;
}

TEST(UpdateSlide, CarriesACellAtATimeAndChainsWithAStillFrame) {
    {
        SCOPED_TRACE("one arrow cell: 45 px out, snapped back to the next cell");
        Field field;
        field.Tiles({{10, 10}}, TILE_SLIDE_RIGHT);
        GameObject o = PlayerAt(400, 400);
        o.direction = DIR_UP;  // no refusal: nothing lies above
        // Each frame moves 7.5 px, so five steps reach 437.5. The sixth would reach 445, 45 px
        // out, but with floor in column 11 it stops at that cell's edge, 440.
        EXPECT_EQ(SlideFrames(o, true), (std::vector<double>{400, 407.5, 415, 422.5, 430, 437.5, 440}));
        EXPECT_EQ(o.facing, FACE_RIGHT);
        EXPECT_EQ(o.slide, 0);
        EXPECT_EQ(o.tile.col, 11);
        EXPECT_EQ(o.tile.row, 10);
    }
    {
        // At 445 the second arrow lies underneath, so the position is kept. The repeated 445 is
        // the still frame, then four steps reach 475 and the slide snaps to 480, column 12.
        SCOPED_TRACE("two arrow cells: kept at 445, a still frame, on to the cell after");
        Field field;
        field.Tiles({{10, 10}, {10, 11}}, TILE_SLIDE_RIGHT);
        GameObject o = PlayerAt(400, 400);
        EXPECT_EQ(SlideFrames(o, true),
                  (std::vector<double>{400, 407.5, 415, 422.5, 430, 437.5, 445, 445, 452.5, 460, 467.5, 475, 480}));
        EXPECT_EQ(o.tile.col, 12);
    }
    for (bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "left overshoot onto more arrows is kept" : "left overshoot onto floor snaps back");
        Field field;
        field.Tiles({{10, 10}}, TILE_SLIDE_LEFT);
        if (kept) field.Tiles({{10, 8}}, TILE_SLIDE_LEFT);
        GameObject o = PlayerAt(400, 400);
        std::vector<double> frames = SlideFrames(o, true);
        // The seventh frame is 400 − 6 × 7.5 = 355. With floor in column 8 it is snapped to 360,
        // the edge of column 9.
        EXPECT_EQ(frames.at(6), kept ? 355 : 360);
        // Kept, it waits a frame and slides on over the next arrow to column 7.
        EXPECT_EQ(frames.size(), kept ? 18u : 7u);
        EXPECT_EQ(o.tile.col, kept ? 7 : 9);
    }
    {
        SCOPED_TRACE("down, decided by the cell under the bottom edge's middle");
        Field field;
        field.Tiles({{10, 10}, {11, 10}}, TILE_SLIDE_DOWN);
        GameObject o = PlayerAt(400, 405);
        // y 405 lies in row 10, yet the target is row 12, one past row 11, so the arrow in row 11
        // is the one that decides. The starting frame leaves y at 405.
        ASSERT_EQ(UpdateSlide(&o), 1);
        EXPECT_EQ(o.slide, TILE_SLIDE_DOWN);
        EXPECT_EQ(o.facing, FACE_DOWN);
        EXPECT_EQ(o.slideTarget.row, 12);
        EXPECT_EQ(o.y, 405);
    }
}

TEST(UpdateSlide, RightBeatsUp) {
    Field field;
    field.Tiles({{10, 10}}, TILE_SLIDE_RIGHT).Tiles({{10, 11}}, TILE_SLIDE_UP);
    // At x 420 both the right arrow in column 10 and the up arrow in column 11 come into play; the
    // slide taken is the right one, toward column 11.
    GameObject o = PlayerAt(420, 400);
    ASSERT_EQ(UpdateSlide(&o), 1);
    EXPECT_EQ(o.slide, TILE_SLIDE_RIGHT);
    EXPECT_EQ(o.slideTarget.col, 11);
}

TEST(UpdateSlide, ShoesAndTheFieldsEdgeStopNothingButTheSlide) {
    Field field;
    field.Tiles({{10, 0}}, TILE_SLIDE_LEFT).Tiles({{0, 10}}, TILE_SLIDE_UP);
    // An arrow pointing out of the field carries nobody off it.
    GameObject left = PlayerAt(0, 400);
    // A left arrow in column 0 and an up arrow in row 0 would lead off the field, so no slide
    // starts and 0 is returned.
    EXPECT_EQ(UpdateSlide(&left), 0);
    GameObject up = PlayerAt(400, 0);
    EXPECT_EQ(UpdateSlide(&up), 0);
    EXPECT_EQ(up.slide, 0);
    // Shoes put on mid-slide: the slide is not carried out.
    GameObject shoes;
    GameObject shod = PlayerAt(400, 400);
    shod.slide = TILE_SLIDE_RIGHT;
    shod.slideTarget = {11, 10};
    // A plain GameObject serves as the shoes; the test sets none of its fields.
    shod.heldShoes = &shoes;
    // With heldShoes set, a slide already under way returns 0 and leaves both x and the slide code
    // as they were.
    EXPECT_EQ(UpdateSlide(&shod), 0);
    EXPECT_EQ(shod.x, 400);
    EXPECT_EQ(shod.slide, TILE_SLIDE_RIGHT);
}

TEST(UpdateStoneShoes, InForceOnAndOffSlipperyFloorUntilLeavingIt) {
    Field field;
    field.Tiles({{10, 11}}, TILE_SLIDE_UP);
    GameObject shoes;
    GameObject p = PlayerAt(400, 400);
    // Without heldShoes this returns 0 straight away, whatever the floor.
    EXPECT_EQ(UpdateStoneShoes(&p), 0);  // no shoes
    p.heldShoes = &shoes;
    // shoesCode is set as a held pair would have it; the break test below expects the break to
    // reset it to −1.
    p.shoesCode = 9;
    // Walking about on plain floor never breaks them.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(UpdateStoneShoes(&p), 1);
    EXPECT_EQ(p.slide, 0);
    // A corner of the box on an arrow, by as little as a pixel.
    p.x = 401;
    // One pixel to the right, the box reaches column 11 and its arrow. The return is still 1,
    // slide is set to 1 and the shoes stay held.
    EXPECT_EQ(UpdateStoneShoes(&p), 1);
    EXPECT_EQ(p.slide, 1);
    EXPECT_EQ(p.heldShoes, &shoes);
}

// The shoes' break with the kit running: its sound, the overlay out of the
// object list, and the slippery floor counting again in the same frame.
class StoneShoesBreakTest : public StageSceneTest {};

TEST_F(StoneShoesBreakTest, LeavingSlipperyFloorBreaksThemAndTheFloorCountsAtOnce) {
    // The slot's current handle is kept so it can be restored at the end; the real sound goes into
    // the shared soundHandles table only for this test.
    const SoundHandle silent = soundHandles[SE_BREAK];
    const std::string sound = std::string(KELVARA_SOURCE_DIR) + "/material/SE/break.wav";
    // A negative handle means the load failed, which the next line stops on.
    soundHandles[SE_BREAK] = LoadSoundFile(sound.c_str(), 3, -1);
    ASSERT_GE(soundHandles[SE_BREAK], 0);
    // Empties the object list so that the player and its overlay are its only entries.
    ReleaseObjectList();
    Field field;
    field.Tiles({{10, 9}}, TILE_SLIDE_RIGHT);

    // At x 403 the player stands just right of the arrow's column 9, which spans 360 to 399.
    GameObject* player = ResetObject();
    *player = PlayerAt(403, 400);
    InsertObjectByLayer(player);
    // The overlay is an ITEM08 owned by the player and set as its heldShoes; the break has to take
    // it out of the list.
    GameObject* overlay = ResetObject();
    overlay->kind = ITEM08;
    overlay->layer = LAYER_PLAYER;
    overlay->owner = player;
    InsertObjectByLayer(overlay);
    player->heldShoes = overlay;
    player->shoesCode = 9;
    // slide 1 says the last frame was on slippery floor, as UpdateStoneShoes sets it. With the
    // player now off the arrow, this frame is the one that leaves it.
    player->slide = 1;
    // Stepped off the arrow to the right, and now pushing back left onto it.
    player->direction = DIR_LEFT;
    player->vx = -5;
    // Left is held, so the player keeps pushing back toward the arrow in this frame.
    buttonLeft = BUTTON_HELD;

    // A single BehavePlayer call has to both break the shoes and run the refusal.
    BehavePlayer(player);
    EXPECT_EQ(LastSoundBufferStarted(soundHandles[SE_BREAK]), 0);
    EXPECT_EQ(player->heldShoes, nullptr);
    EXPECT_EQ(player->shoesCode, -1);
    EXPECT_EQ(player->slide, 0);
    // With the overlay unlinked, the player is both head and tail of the list.
    EXPECT_EQ(objectListHead, player);
    EXPECT_EQ(objectListTail, player);
    // Refused against the arrow in that same frame: flush, input unread.
    EXPECT_EQ(player->x, 400);
    EXPECT_EQ(player->direction, DIR_NONE);
    EXPECT_EQ(player->blocked, 1);

    // Frees the list and puts the silent handle back, so later tests find the slot as it was.
    ReleaseObjectList();
    soundHandles[SE_BREAK] = silent;
}

}  // namespace
