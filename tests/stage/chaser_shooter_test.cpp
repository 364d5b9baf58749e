// The chaser and the shooter one frame at a time: when each hunts, the
// shooter's fireball as it leaves, one at a time, its facing on firing, and
// the player on the shooter's own corner.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "shell/asset_slots.h"
#include "stage/behaviors.h"

namespace {

using ChaserTest = EnemyListTest;
using ShooterTest = EnemyListTest;

TEST_F(ChaserTest, HuntsTheActivePlayerWithinItsSenseRadius) {
    struct Case {
        const char* what;
        double senseRadius;
        int playerState;
        int chaserState;
        bool moves;
    };
    // The player 200 px to the right of the chaser.
    const Case cases[] = {
        {"within", 250, STATE_ACTIVE, STATE_ACTIVE, true},
        {"at exactly the radius", 200, STATE_ACTIVE, STATE_ACTIVE, true},
        {"beyond", 199.5, STATE_ACTIVE, STATE_ACTIVE, false},
        {"player knocked away", 250, STATE_KNOCKED_AWAY, STATE_ACTIVE, false},
        {"player gone", 250, STATE_GONE, STATE_ACTIVE, false},
        {"chaser knocked away", 250, STATE_ACTIVE, STATE_KNOCKED_AWAY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* chaser = Add(ENEMY03, 200, 400, LAYER_ENEMY, BEHAVE_CHASER);
        chaser->speed = 2.5;
        chaser->senseRadius = c.senseRadius;
        chaser->state = c.chaserState;
        player->state = c.playerState;
        behaviorTable[BEHAVE_CHASER](chaser);
        EXPECT_EQ(chaser->x, c.moves ? 202.5 : 200);
        EXPECT_EQ(chaser->tile.col, c.moves ? 6 : 5);
        RemoveObject(chaser);
    }
}

TEST_F(ShooterTest, FiresOneFireballAtThePlayer) {
    GameObject* shooter = AddShooter(400, 400, 200, 300);
    GameObject* effect = Add(EFFECT_HIT, 0, 0, LAYER_EFFECT, BEHAVE_EFFECT_DRIFT);
    player->x = 400 + 120;
    player->y = 400 + 160;  // 200 px away: at exactly the fire radius
    behaviorTable[BEHAVE_SHOOTER](shooter);

    GameObject* fireball = shooter->fireball;
    ASSERT_NE(fireball, nullptr);
    EXPECT_EQ(fireball->kind, FIREBALL);
    EXPECT_EQ(fireball->drawKind, DRAW_ANIMATED);
    EXPECT_EQ(fireball->behavior, BEHAVE_FIREBALL);
    EXPECT_EQ(fireball->animFrame, 0);
    EXPECT_EQ(fireball->animPeriod, 15);
    EXPECT_EQ(fireball->animLastFrame, 3);
    EXPECT_EQ(fireball->layer, LAYER_FIREBALL);
    EXPECT_EQ(fireball->frames, imgFire);
    EXPECT_TRUE(fireball->transparent);
    EXPECT_EQ(fireball->owner, shooter);
    EXPECT_EQ(fireball->fireRange, 400);
    EXPECT_EQ(fireball->state, STATE_GONE);
    EXPECT_EQ(fireball->speed, 0);
    // 8 px a frame toward the player's corner, starting 7 px in and five
    // frames' flight out.
    EXPECT_EQ(fireball->vx, 8.0 * 120 / 200);
    EXPECT_EQ(fireball->vy, 8.0 * 160 / 200);
    EXPECT_EQ(fireball->x, 407 + 5 * fireball->vx);
    EXPECT_EQ(fireball->y, 407 + 5 * fireball->vy);
    // Placed by its layer: after the player, before the effects.
    EXPECT_EQ(fireball->prev, player);
    EXPECT_EQ(fireball->next, effect);
    EXPECT_EQ(shooter->facing, FACE_DOWN);
    // The shooter itself stands where it is.
    EXPECT_EQ(shooter->x, 400);
    EXPECT_EQ(shooter->y, 400);

    // While its fireball flies it neither fires again nor chases.
    for (int frame = 0; frame < 5; ++frame) behaviorTable[BEHAVE_SHOOTER](shooter);
    EXPECT_EQ(OfKind(FIREBALL).size(), 1u);
    EXPECT_EQ(shooter->fireball, fireball);
    EXPECT_EQ(shooter->x, 400);
    EXPECT_EQ(shooter->y, 400);
}

TEST_F(ShooterTest, TurnsToThePlayerAlongTheLongerAxis) {
    struct Case {
        double dx, dy;
        int facing;
    };
    // clang-format off
    const Case cases[] = {
        {100, 0, FACE_RIGHT}, {-100, 0, FACE_LEFT}, {0, -100, FACE_UP},    {0, 100, FACE_DOWN},
        {50, -50, FACE_RIGHT}, {-50, 50, FACE_LEFT}, {-50, -60, FACE_UP}, {70, 69, FACE_RIGHT},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        GameObject* shooter = AddShooter(400, 400, 200, 300);
        shooter->facing = c.facing == FACE_DOWN ? FACE_UP : FACE_DOWN;
        player->x = 400 + c.dx;
        player->y = 400 + c.dy;
        behaviorTable[BEHAVE_SHOOTER](shooter);
        ASSERT_NE(shooter->fireball, nullptr);
        EXPECT_EQ(shooter->facing, c.facing);
        RemoveObject(shooter->fireball);
        RemoveObject(shooter);
    }
}

TEST_F(ShooterTest, FiresWithinItsFireRadiusAndChasesWithinItsSenseRadius) {
    struct Case {
        const char* what;
        double fireRadius, senseRadius;
        int playerState;
        int shooterState;
        bool fires, chases;
    };
    // The player 200 px to the right of the shooter.
    const Case cases[] = {
        {"within both: fires", 200, 300, STATE_ACTIVE, STATE_ACTIVE, true, false},
        {"at the sense radius only: chases", 199, 200, STATE_ACTIVE, STATE_ACTIVE, false, true},
        {"beyond both: stays", 150, 199, STATE_ACTIVE, STATE_ACTIVE, false, false},
        {"fires at a knocked-away player", 200, 300, STATE_KNOCKED_AWAY, STATE_ACTIVE, true, false},
        {"chases a gone player", 100, 300, STATE_GONE, STATE_ACTIVE, false, true},
        {"knocked away itself", 200, 300, STATE_ACTIVE, STATE_KNOCKED_AWAY, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* shooter = AddShooter(200, 400, c.fireRadius, c.senseRadius);
        shooter->state = c.shooterState;
        player->state = c.playerState;
        behaviorTable[BEHAVE_SHOOTER](shooter);
        EXPECT_EQ(shooter->fireball != nullptr, c.fires);
        EXPECT_EQ(shooter->x, c.chases ? 201.5 : 200);
        // Having planned, it walks to the next tile of its path.
        EXPECT_EQ(shooter->tile.col, c.chases ? 6 : 5);
        if (shooter->fireball) RemoveObject(shooter->fireball);
        RemoveObject(shooter);
    }
}

TEST_F(ShooterTest, PlansItsPathsAroundSlipperyFloor) {
    // Slippery floor straight ahead: the chaser would cross it, the shooter
    // steps round.
    tileMap[10][6] = TILE_SLIDE_UP;
    BuildPathGrid();
    GameObject* shooter = AddShooter(200, 400, 0, 300);
    behaviorTable[BEHAVE_SHOOTER](shooter);
    EXPECT_EQ(shooter->tile.row, 9);
    EXPECT_EQ(shooter->tile.col, 6);
}

TEST_F(ShooterTest, OnThePlayersCornerItHoldsFireAndGoesOnAsBeyondItsFireRadius) {
    GameObject* shooter = AddShooter(400, 400, 200, 300);
    behaviorTable[BEHAVE_SHOOTER](shooter);
    // No fireball, no division by the zero distance: it chases, and as it
    // shares the player's cell its search is empty and it waits.
    EXPECT_EQ(shooter->fireball, nullptr);
    EXPECT_TRUE(OfKind(FIREBALL).empty());
    EXPECT_EQ(shooter->facing, FACE_DOWN);
    EXPECT_EQ(shooter->waitFrames, 60);
    // Beyond its sense radius as well it simply stands.
    GameObject* blind = AddShooter(400, 400, 200, -1);
    behaviorTable[BEHAVE_SHOOTER](blind);
    EXPECT_EQ(blind->fireball, nullptr);
    EXPECT_EQ(blind->waitFrames, 0);
}

}  // namespace

namespace {

// The player, holding the given weapon, 20 px from the enemy: within touch.
struct ContactCase {
    const char* what;
    bool onSlipperyFloor;  // the enemy stands on an arrow, which carries it
    double senseRadius;
    int playerState;
    bool defeated;
};

TEST_F(ChaserTest, IsTouchedInEveryFrameBothAreActive) {
    const ContactCase cases[] = {
        {"chasing", false, 500, STATE_ACTIVE, true},
        {"beyond its sense radius", false, 10, STATE_ACTIVE, true},
        {"carried by slippery floor", true, 500, STATE_ACTIVE, true},
        {"the player knocked away", false, 500, STATE_KNOCKED_AWAY, false},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        tileMap[10][10] = c.onSlipperyFloor ? TILE_SLIDE_RIGHT : TILE_FLOOR;
        BuildPathGrid();
        Hold(ITEM03);
        player->x = 420;
        player->state = c.playerState;
        GameObject* chaser = Add(ENEMY03, 400, 400, LAYER_ENEMY, BEHAVE_CHASER);
        chaser->speed = 2.5;
        chaser->senseRadius = c.senseRadius;
        behaviorTable[BEHAVE_CHASER](chaser);
        EXPECT_EQ(chaser->state, c.defeated ? STATE_KNOCKED_AWAY : STATE_ACTIVE);
        EXPECT_EQ(player->weaponCode, c.defeated ? -1 : 4);
    }
}

TEST_F(ShooterTest, IsTouchedOnlyWhileSlipperyFloorCarriesIt) {
    const ContactCase cases[] = {
        {"on firm ground", false, 500, STATE_ACTIVE, false},
        {"carried by slippery floor", true, 500, STATE_ACTIVE, true},
    };
    for (const ContactCase& c : cases) {
        // With its weapon the player fells it; without, the player is hit.
        for (bool armed : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (armed ? ", armed" : ", unarmed"));
            TearDown();
            SetUp();
            tileMap[10][10] = c.onSlipperyFloor ? TILE_SLIDE_RIGHT : TILE_FLOOR;
            BuildPathGrid();
            if (armed) Hold(ITEM06);
            player->x = 420;
            GameObject* shooter = AddShooter(400, 400, 0, c.senseRadius);
            behaviorTable[BEHAVE_SHOOTER](shooter);
            EXPECT_EQ(shooter->state, c.defeated && armed ? STATE_KNOCKED_AWAY : STATE_ACTIVE);
            EXPECT_EQ(player->state, c.defeated && !armed ? STATE_KNOCKED_AWAY : STATE_ACTIVE);
        }
    }
}

}  // namespace
