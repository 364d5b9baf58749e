#include <cmath>

#include "shell/trig_tables.h"
#include "stage/object_drawing.h"
#include "stage_fixture.h"

using namespace stage_fixture;

namespace {

class ObjectDrawingTest : public StageSceneTest {
protected:
    void SetUp() override {
        StageSceneTest::SetUp();
        LoadStage();
    }

    // A record of the list drawn from the player's sheet, whose eight cells
    // tell by their colour which one was drawn.
    GameObject* AddRecord(int kind, int drawKind, double x, double y) {
        GameObject* o = ResetObject();
        o->kind = kind;
        o->drawKind = drawKind;
        o->behavior = BEHAVE_NOTHING;
        o->layer = LAYER_EFFECT;
        o->frames = imgPlayer;
        o->transparent = true;
        o->x = x;
        o->y = y;
        o->state = STATE_ACTIVE;
        InsertObjectByLayer(o);
        return o;
    }
};

TEST_F(ObjectDrawingTest, PlayerBoxStandsAt300x220AndObjectsFollowTheCameraRule) {
    currentScene = SCENE_PLAY;
    GameObject* stairs = Find(STAIRS);
    const struct {
        double x, y;
        int facing;
    } places[] = {{400.9, 400.5, FACE_DOWN}, {17.3, 2000.7, FACE_LEFT}, {2519, 33.99, FACE_RIGHT}};
    for (const auto& p : places) {
        playerObject->x = p.x;
        playerObject->y = p.y;
        playerObject->facing = playerObject->prevFacing = p.facing;
        // Each coordinate cut by itself: the stairs 40.7 px right of the
        // player's truncated x stand exactly 40 px right on the screen.
        stairs->x = std::trunc(p.x) + 40.7;
        stairs->y = p.y;
        RunFrame();
        const Rgb cell = PlayerCell(p.facing * 2);
        EXPECT_TRUE(Is(300, 220, cell)) << p.x;
        EXPECT_TRUE(Is(339, 259, cell)) << p.x;
        EXPECT_FALSE(Is(299, 240, cell)) << p.x;
        EXPECT_FALSE(Is(320, 260, cell)) << p.x;
        EXPECT_TRUE(Is(379, 240, STAIRS_COLOR)) << p.x;
        EXPECT_FALSE(Is(380, 240, STAIRS_COLOR)) << p.x;
    }
}

TEST_F(ObjectDrawingTest, EffectEndsAfterItsFortiethCallAndEndsThatPass) {
    currentScene = SCENE_PLAY;
    SpawnEffect(EFFECT_HIT, playerObject->x, playerObject->y);
    GameObject* effect = objectListTail;
    ASSERT_EQ(effect->kind, EFFECT_HIT);
    // Counts its own draws: its tick never reaches the period.
    GameObject* marker = AddRecord(WORP0, DRAW_ANIMATED, 0, 0);
    marker->animPeriod = 1000;

    for (int call = 1; call <= 39; ++call) {
        RunFrame();
        ASSERT_EQ(objectListTail, marker);
        EXPECT_EQ(effect->animFrame, call / 2) << call;  // frame k in calls 2k + 1 and 2k + 2
    }
    RunFrame();
    EXPECT_EQ(marker->prev->kind, PLAYER);  // the effect has left the list
    EXPECT_EQ(marker->animTick, 39);        // and the marker was not drawn in that pass
    EXPECT_EQ(playCursor, nullptr);
    RunFrame();
    EXPECT_EQ(marker->animTick, 40);
}

TEST_F(ObjectDrawingTest, AnimationsOfOtherKindsLoopForever) {
    GameObject* warp = AddRecord(WORP0, DRAW_ANIMATED, 0, 0);
    warp->animLastFrame = 1;
    warp->animPeriod = 25;
    std::vector<int> frames;
    for (int call = 0; call < 104; ++call) {
        frames.push_back(warp->animFrame);
        DrawAnimated(warp);
    }
    EXPECT_EQ(frames[25], 0);
    EXPECT_EQ(frames[26], 1);
    EXPECT_EQ(frames[52], 0);
    EXPECT_EQ(frames[78], 1);
    EXPECT_EQ(Find(WORP0), warp);
}

TEST_F(ObjectDrawingTest, FacingSheetsPickTheFacingsCellsAndATurnRestartsTheCount) {
    GameObject* chaser = AddRecord(ENEMY03, DRAW_FACING_ANIMATED, playerObject->x + 80, playerObject->y);
    chaser->facing = chaser->prevFacing = FACE_RIGHT;
    chaser->animPeriod = 15;
    auto drawnCell = [&]() {
        ClearScreen();
        DrawFacingAnimated(chaser);
        for (int cell = 0; cell < 8; ++cell) {
            if (Is(390, 230, PlayerCell(cell))) return cell;
        }
        return -1;
    };
    for (int call = 1; call <= 16; ++call) ASSERT_EQ(drawnCell(), 6) << call;
    EXPECT_EQ(drawnCell(), 7);  // the 17th call

    // Turning every frame: only the cell pair changes, the frame stays.
    const int turns[] = {FACE_UP, FACE_LEFT, FACE_DOWN, FACE_RIGHT};
    for (int call = 0; call < 40; ++call) {
        chaser->facing = turns[call % 4];
        ASSERT_EQ(drawnCell(), turns[call % 4] * 2 + 1) << call;
    }
}

TEST_F(ObjectDrawingTest, GonePlayerIsNotDrawnAndItsAnimationStands) {
    playerObject->state = STATE_GONE;
    playerObject->animTick = 5;
    playerObject->facing = FACE_LEFT;
    ClearScreen();
    DrawPlayer(playerObject);
    EXPECT_TRUE(Is(320, 240, {0, 0, 0}));
    EXPECT_EQ(playerObject->animTick, 5);
    EXPECT_EQ(playerObject->prevFacing, FACE_LEFT);
}

TEST_F(ObjectDrawingTest, KeyIconShowsUpAndLeftOfACarrierButNeverOverThePlayer) {
    GameObject* enemy = AddRecord(ENEMY00, DRAW_STATIC, playerObject->x + 120, playerObject->y + 80);
    enemy->hasKey = true;
    playerObject->hasKey = true;
    ClearScreen();
    DrawPlayer(playerObject);
    DrawStatic(enemy);
    const Rgb key = ItemCell(7);
    EXPECT_TRUE(Is(400, 280, key));  // the icon's corner: 20 px up and left of the enemy's
    EXPECT_TRUE(Is(439, 319, key));  // over the enemy's own picture
    EXPECT_TRUE(Is(445, 325, PlayerCell(0)));
    EXPECT_FALSE(Is(281, 201, key));  // no icon over the player
}

TEST_F(ObjectDrawingTest, OverlaysTurnBeforeTheyAreDrawnAndCircleClockwise) {
    GameObject* weapon = AddRecord(ITEM00, DRAW_ORBIT_WIDE, playerObject->x, playerObject->y);
    GameObject* shoes = AddRecord(ITEM08, DRAW_ORBIT_NARROW, playerObject->x, playerObject->y);
    weapon->frames = shoes->frames = imgItem;
    weapon->transparent = shoes->transparent = false;  // overlays are drawn transparent all the same

    ClearScreen();
    DrawOrbitWide(weapon);
    DrawOrbitNarrow(shoes);
    EXPECT_EQ(weapon->orbitAngle, 4);
    EXPECT_DOUBLE_EQ(weapon->orbitX, weapon->x + 80 * cosineTable[4]);
    EXPECT_DOUBLE_EQ(weapon->orbitY, weapon->y + 80 * sineTable[4]);
    EXPECT_EQ(shoes->orbitAngle, 8);
    EXPECT_DOUBLE_EQ(shoes->orbitX, shoes->x + 40 * cosineTable[8]);
    // Screen y grows downward: at 4 degrees the overlay sits right of and
    // a little below its centre.
    EXPECT_TRUE(Is(300 + 79, 220 + 5, ItemCell(0)));

    for (int call = 1; call < 90; ++call) DrawOrbitWide(weapon);
    EXPECT_EQ(weapon->orbitAngle, 0);  // a full turn in 90 frames
    for (int call = 1; call < 45; ++call) DrawOrbitNarrow(shoes);
    EXPECT_EQ(shoes->orbitAngle, 0);
}

}  // namespace
