// The fireball one frame at a time: its flight and range, the hit on the
// player and the reflection by a held ITEM06, barricades in list order, its
// own shooter, and the end of the pass over the list with every ending.
#include <gtest/gtest.h>

#include "enemy_fixture.h"
#include "stage/behaviors.h"

namespace {

class FireballTest : public EnemyListTest {
protected:
    void SetUp() override {
        EnemyListTest::SetUp();
        shooter = AddShooter(40 * 30, 40 * 30, 0, 0);
    }

    // One frame of the fireball as the play scene's pass runs it; false when
    // the pass was ended.
    static bool Fly(GameObject* fireball) {
        playCursor = fireball;
        behaviorTable[BEHAVE_FIREBALL](fireball);
        return playCursor != nullptr;
    }

    // The fireball has burst: gone from the list, its shooter free to fire,
    // an explosion centred where it was.
    void ExpectBurstAt(double x, double y) {
        EXPECT_EQ(shooter->fireball, nullptr);
        EXPECT_EQ(OfKind(FIREBALL).size(), 0u);
        const std::vector<GameObject*> explosions = OfKind(EFFECT_EXPLOSION);
        ASSERT_EQ(explosions.size(), 1u);
        EXPECT_EQ(explosions[0]->x, x - 76);
        EXPECT_EQ(explosions[0]->y, y - 76);
        EXPECT_EQ(explosions[0]->behavior, BEHAVE_NOTHING);
    }

    GameObject* shooter = nullptr;
};

TEST_F(FireballTest, MeetingNothingItVanishesSilentlyOnItsFiftiethMove) {
    GameObject* fireball = AddFireball(shooter, 100, 100, 8, 0);
    for (int move = 1; move < 50; ++move) {
        ASSERT_TRUE(Fly(fireball)) << "move " << move;
        EXPECT_EQ(fireball->x, 100 + 8 * move);
        EXPECT_EQ(fireball->fireRange, 400 - 8 * move);
    }
    EXPECT_FALSE(Fly(fireball));
    EXPECT_EQ(shooter->fireball, nullptr);
    EXPECT_TRUE(OfKind(FIREBALL).empty());
    EXPECT_TRUE(OfKind(EFFECT_EXPLOSION).empty());
}

TEST_F(FireballTest, NearThePlayerItHitsOrIsSentBack) {
    struct Case {
        const char* what;
        int held;         // -1 nothing, 0 the key, else an item kind
        double distance;  // from the player's corner after this frame's move
        char ending;      // 'h' hit, 'r' reflected, '-' flies on
    };
    const Case cases[] = {
        {"just within 15 px, no weapon", -1, 14.99, 'h'},
        {"15 px, no weapon", -1, 15, '-'},
        {"20 px, no weapon", -1, 20, '-'},
        {"within 15 px with the key", 0, 10, 'h'},
        {"within 15 px with another weapon", ITEM05, 10, 'h'},
        {"within 15 px with ITEM06", ITEM06, 10, 'r'},
        {"just within 25 px with ITEM06", ITEM06, 24.99, 'r'},
        {"25 px with ITEM06", ITEM06, 25, '-'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.held >= 0) Hold(c.held);
        player->facing = FACE_LEFT;
        // Coming from the left: it is tested only once it has moved.
        GameObject* fireball = AddFireball(shooter, 400 - c.distance - 8, 400, 8, 0);
        const bool passGoesOn = Fly(fireball);
        EXPECT_EQ(passGoesOn, c.ending != 'h');
        EXPECT_EQ(player->state, c.ending == 'h' ? STATE_KNOCKED_AWAY : STATE_ACTIVE);
        EXPECT_EQ(currentScene, c.ending == 'h' ? SCENE_GAME_OVER : SCENE_PLAY);
        EXPECT_EQ(OfKind(FIREBALL).size(), c.ending == 'h' ? 0u : 1u);
        if (c.ending == 'r') {
            EXPECT_EQ(fireball->vx, -8);
        }
        if (c.ending == '-') {
            EXPECT_EQ(fireball->x, 400 - c.distance);
        }
    }
}

TEST_F(FireballTest, AHitKeepsWhatThePlayerHoldsAndBurstsTwice) {
    Hold(0);
    GameObject* key = player->heldItem;
    GameObject* shoes = Add(ITEM08, 400, 400, LAYER_PLAYER, BEHAVE_FOLLOW_OWNER);
    player->heldShoes = shoes;
    player->shoesCode = 9;
    // A barricade and the shooter in reach too: the hit ends the frame's work.
    GameObject* barricade = AddBarricade(420, 400);
    shooter->x = 410;
    shooter->y = 410;
    GameObject* fireball = AddFireball(shooter, 390, 392, 2, 0);

    EXPECT_FALSE(Fly(fireball));
    ExpectBurstAt(392, 392);
    // The hit effect where the fireball burst, after the explosion.
    const std::vector<GameObject*> hits = OfKind(EFFECT_HIT);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->x, 392 - 76);
    EXPECT_EQ(hits[0]->y, 392 - 76);
    EXPECT_EQ(hits[0]->prev, OfKind(EFFECT_EXPLOSION)[0]);
    EXPECT_EQ(player->state, STATE_KNOCKED_AWAY);
    EXPECT_EQ(currentScene, SCENE_GAME_OVER);
    EXPECT_EQ(player->heldItem, key);
    EXPECT_EQ(player->heldShoes, shoes);
    EXPECT_EQ(player->shoesCode, 9);
    EXPECT_TRUE(player->hasKey);
    EXPECT_TRUE(Listed(key));
    EXPECT_TRUE(Listed(shoes));
    EXPECT_TRUE(Listed(barricade));
    EXPECT_EQ(shooter->state, STATE_ACTIVE);
}

TEST_F(FireballTest, ItemSixSendsItOneTileAheadTheWayThePlayerFaces) {
    struct Case {
        int facing;
        double x, y, vx, vy;
    };
    const Case cases[] = {
        {FACE_UP, 407, 367, 0, -8},
        {FACE_DOWN, 407, 447, 0, 8},
        {FACE_LEFT, 367, 407, -8, 0},
        {FACE_RIGHT, 447, 407, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        TearDown();
        SetUp();
        Hold(ITEM06);
        player->facing = c.facing;
        // A barricade where the fireball met the player: not tested this frame.
        GameObject* barricade = AddBarricade(390, 390);
        GameObject* fireball = AddFireball(shooter, 380, 380, 3, 4);
        fireball->fireRange = 24;
        EXPECT_TRUE(Fly(fireball));
        EXPECT_EQ(fireball->x, c.x);
        EXPECT_EQ(fireball->y, c.y);
        EXPECT_EQ(fireball->vx, c.vx);
        EXPECT_EQ(fireball->vy, c.vy);
        EXPECT_EQ(fireball->fireRange, 400);
        EXPECT_EQ(fireball->owner, shooter);
        EXPECT_EQ(shooter->fireball, fireball);
        EXPECT_EQ(player->state, STATE_ACTIVE);
        EXPECT_TRUE(Listed(barricade));
        EXPECT_TRUE(OfKind(EFFECT_EXPLOSION).empty());
    }
}

TEST_F(FireballTest, APlayerNotActiveIsNeitherHitNorSendsItBack) {
    for (int state : {STATE_KNOCKED_AWAY, STATE_GONE}) {
        SCOPED_TRACE(state);
        TearDown();
        SetUp();
        Hold(ITEM06);
        player->state = state;
        GameObject* fireball = AddFireball(shooter, 400, 400, 0, 8);
        EXPECT_TRUE(Fly(fireball));
        EXPECT_EQ(fireball->y, 408);
        EXPECT_EQ(fireball->vy, 8);
        EXPECT_EQ(player->state, state);
    }
}

TEST_F(FireballTest, TheFirstBarricadeInReachBreaksAndOpensItsCell) {
    // Both within 35 px: the one first in the list breaks.
    obstacleMap[5][10] = obstacleMap[5][11] = 1;
    BuildPathGrid();
    GameObject* first = AddBarricade(440, 200);
    GameObject* second = AddBarricade(400, 200);
    // Its own shooter in reach as well stands.
    shooter->x = 430;
    shooter->y = 190;
    GameObject* fireball = AddFireball(shooter, 412, 192, 8, 0);

    EXPECT_FALSE(Fly(fireball));
    ExpectBurstAt(420, 192);
    EXPECT_FALSE(Listed(first));
    EXPECT_TRUE(Listed(second));
    ASSERT_EQ(barricadeList.size(), 1u);
    EXPECT_EQ(barricadeList.front(), second);
    EXPECT_EQ(obstacleMap[5][11], 0);
    EXPECT_EQ(pathGrid[5 * 64 + 11].cost, 0);
    EXPECT_EQ(obstacleMap[5][10], 1);
    EXPECT_EQ(pathGrid[5 * 64 + 10].cost, 5);
    EXPECT_EQ(shooter->state, STATE_ACTIVE);
}

TEST_F(FireballTest, ABarricadeOutsideTheFieldBreaksWithoutAWrite) {
    for (int i = 0; i < 64; ++i) obstacleMap[i][0] = obstacleMap[0][i] = obstacleMap[i][63] = 1;
    BuildPathGrid();
    struct Case {
        double x, y;
    };
    const Case cases[] = {{-40, 200}, {200, -40}, {2560, 200}, {200, 2560}, {-1e12, 3e12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        GameObject* barricade = AddBarricade(c.x, c.y);
        shooter->x = c.x + 4;  // beside it, and still standing afterwards
        shooter->y = c.y;
        GameObject* fireball = AddFireball(shooter, c.x, c.y + 12, 0, -8);
        EXPECT_FALSE(Fly(fireball));
        EXPECT_FALSE(Listed(barricade));
        EXPECT_TRUE(barricadeList.empty());
        EXPECT_EQ(shooter->state, STATE_ACTIVE);
        for (GameObject* e : OfKind(EFFECT_EXPLOSION)) RemoveObject(e);
    }
    for (int i = 0; i < 64; ++i) {
        EXPECT_EQ(obstacleMap[i][0], 1);
        EXPECT_EQ(obstacleMap[0][i], 1);
        EXPECT_EQ(obstacleMap[i][63], 1);
    }
}

TEST_F(FireballTest, ItsOwnShooterInReachFallsToIt) {
    shooter->x = 600;
    shooter->y = 600;
    GameObject* fireball = AddFireball(shooter, 640, 600, -8, 0);
    EXPECT_FALSE(Fly(fireball));
    ExpectBurstAt(632, 600);

    // A shooter already flying off is not felled again: the fireball flies on.
    shooter->state = STATE_KNOCKED_AWAY;
    fireball = AddFireball(shooter, 600, 600, 8, 0);
    EXPECT_TRUE(Fly(fireball));
    EXPECT_EQ(shooter->fireball, fireball);
    // Another shooter's fireball passes a shooter by.
    GameObject* other = AddShooter(800, 800, 0, 0);
    fireball = AddFireball(other, 600, 600, 8, 0);
    shooter->state = STATE_ACTIVE;
    EXPECT_TRUE(Fly(fireball));
    EXPECT_EQ(other->fireball, fireball);
}

TEST_F(FireballTest, TheReflectionUsesTheWeaponUp) {
    Hold(ITEM06);
    GameObject* weapon = player->heldItem;
    player->facing = FACE_RIGHT;
    GameObject* fireball = AddFireball(shooter, 380, 400, 8, 0);
    EXPECT_TRUE(Fly(fireball));
    EXPECT_EQ(player->heldItem, nullptr);
    EXPECT_EQ(player->weaponCode, -1);
    EXPECT_FALSE(Listed(weapon));
    // Should the same fireball come back, it hits.
    fireball->vx = -8;
    fireball->x = 412;
    EXPECT_FALSE(Fly(fireball));
    EXPECT_EQ(player->state, STATE_KNOCKED_AWAY);
}

TEST_F(FireballTest, ItsOwnShooterFallsAndHandsOverItsKeyOnlyToAnEmptyHandedPlayer) {
    struct Case {
        const char* what;
        int held;  // -1 nothing, else an item kind
        bool keyPasses;
    };
    const Case cases[] = {
        {"empty-handed", -1, true},
        {"holding a weapon", ITEM02, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.held >= 0) Hold(c.held);
        shooter->hasKey = true;
        GameObject* fireball = AddFireball(shooter, shooter->x + 40, shooter->y, -8, 0);
        EXPECT_FALSE(Fly(fireball));
        EXPECT_EQ(shooter->state, STATE_KNOCKED_AWAY);
        EXPECT_EQ(enemiesLeft, 8);
        EXPECT_EQ(player->hasKey, c.keyPasses);
        ExpectBurstAt(shooter->x + 32, shooter->y);
    }
}

}  // namespace
