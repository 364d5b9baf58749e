// Touching enemies: the reach of a contact, defeat and hit, the key passing,
// the seal breaking with the last defeat, the hidden warp of stage 12, and
// the knock-away launch and flight.
#include <cmath>

#include "contact_fixture.h"
#include "stage/contact.h"

namespace {

using contact_fixture::VOICE;

// Every reach case places its enemy at dx, dy from this corner; the distance between the two
// corners is what decides whether any touch happens.
constexpr double PX = 400, PY = 400;  // the player's corner in most cases

// One row of the reach table: the corner distance decides whether the enemy is in reach at all,
// and the held weapon then decides between a defeat and a hit.
struct ReachCase {
    const char* name;
    double dx, dy;   // the enemy's corner from the player's
    int weaponKind;  // the item held, -1 for none
    // NOTHING expects no change, effect or sound; DEFEAT expects the enemy knocked away and the
    // weapon spent; HIT expects the player knocked away and the game lost.
    enum { NOTHING, DEFEAT, HIT } outcome;
};

// Lets gtest print a failing case by its name rather than as raw bytes.
void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }

class ContactReach : public ContactTest, public ::testing::WithParamInterface<ReachCase> {};

// Holds the weapon of the given item kind as a picked-up overlay.
GameObject* GiveWeapon(GameObject* player, int itemKind) {
    // A fresh record that follows the player in the player's layer; InsertObjectByLayer puts it in
    // the list by that layer.
    GameObject* overlay = ResetObject();
    overlay->kind = itemKind;
    overlay->layer = LAYER_PLAYER;
    overlay->behavior = BEHAVE_FOLLOW_OWNER;
    overlay->owner = player;
    InsertObjectByLayer(overlay);
    player->heldItem = overlay;
    // The same offset of 5 as the enemy fixture's Hold; a caller that gives kind 0 (the key) gets
    // a code of -5 and must reset it to -1 itself.
    player->weaponCode = itemKind - 5;
    return overlay;
}

TEST_P(ContactReach, DefeatsOrHitsOnlyBelowTwentyFivePixels) {
    const ReachCase& c = GetParam();
    GameObject* player = Add(PLAYER, PX, PY);
    // Added before the enemy under test, so enemiesLeft is 2 and one defeat leaves 1.
    Add(ENEMY00, 1000, 1000);  // a second enemy, so the seal does not break
    GameObject* enemy = Add(ENEMY00, PX + c.dx, PY + c.dy);
    // A weaponKind of -1 means empty-handed, and weapon stays null; Listed(nullptr) in the DEFEAT
    // branch is never reached, because every DEFEAT row holds a weapon.
    GameObject* weapon = c.weaponKind >= 0 ? GiveWeapon(player, c.weaponKind) : nullptr;
    // Sounded() afterwards reports only the sounds made from here on, not those of the setup.
    MarkSounds();

    // Returns null when no hit effect was spawned, as the NOTHING rows expect.
    CheckEnemyContact(enemy);

    GameObject* effect = Find(EFFECT_HIT);
    switch (c.outcome) {
    case ReachCase::NOTHING:
        EXPECT_EQ(enemy->state, STATE_ACTIVE);
        EXPECT_EQ(player->state, STATE_ACTIVE);
        EXPECT_EQ(effect, nullptr);
        EXPECT_EQ(currentScene, SCENE_PLAY);
        EXPECT_TRUE(Sounded().empty());
        break;
    case ReachCase::DEFEAT:
        EXPECT_EQ(enemy->state, STATE_KNOCKED_AWAY);
        EXPECT_EQ(player->state, STATE_ACTIVE);
        // The far enemy remains, so the seal stays shut and the scene stays SCENE_PLAY.
        EXPECT_EQ(enemiesLeft, 1);
        // The weapon is used up.
        EXPECT_EQ(player->weaponCode, -1);
        EXPECT_EQ(player->heldItem, nullptr);
        EXPECT_FALSE(Listed(weapon));
        ASSERT_NE(effect, nullptr);  // centred on the player
        EXPECT_EQ(effect->x, PX - 76);
        EXPECT_EQ(effect->y, PY - 76);
        EXPECT_EQ(currentScene, SCENE_PLAY);
        // A defeat by contact plays the attack sound and the defeated kind's voice; a direct
        // DefeatEnemy call makes no attack sound (see the flashing test).
        EXPECT_EQ(Sounded(), (std::set<int>{SE_ATACK, VOICE(VOICE_ENEMY00)}));
        break;
    case ReachCase::HIT:
        EXPECT_EQ(enemy->state, STATE_ACTIVE);
        EXPECT_EQ(player->state, STATE_KNOCKED_AWAY);
        // The player got the knock-away launch and its fall rate.
        EXPECT_EQ(player->flightAy, 1.2345);
        // On a hit, neither enemy is removed from the count.
        EXPECT_EQ(enemiesLeft, 2);
        EXPECT_EQ(player->heldItem, nullptr);
        EXPECT_EQ(player->weaponCode, -1);
        ASSERT_NE(effect, nullptr);  // centred on the enemy
        EXPECT_EQ(effect->x, enemy->x - 76);
        EXPECT_EQ(effect->y, enemy->y - 76);
        // A single hit loses the game at once.
        EXPECT_EQ(currentScene, SCENE_GAME_OVER);
        EXPECT_EQ(Sounded(), (std::set<int>{SE_DAMAGE, VOICE(VOICE_PLAYER)}));
        break;
    }
}

// Worked reach: 25 px straight is out; (-15, 20) is sqrt(225 + 400) = 25, also out even with the
// matching weapon; 24.99 is in. WrongWeapon at (10, 10) is about 14.1 px, in reach, but ITEM01
// does not match ENEMY00, so it is a hit.
INSTANTIATE_TEST_SUITE_P(Cases, ContactReach,
                         ::testing::Values(ReachCase{"ExactlyTwentyFiveAway", 25, 0, -1, ReachCase::NOTHING},
                                           ReachCase{"TwentyFiveOnTheDiagonal", -15, 20, ITEM00, ReachCase::NOTHING},
                                           ReachCase{"JustInsideEmptyHanded", 24.99, 0, -1, ReachCase::HIT},
                                           ReachCase{"JustInsideAbove", 0, -24.99, -1, ReachCase::HIT},
                                           ReachCase{"MatchingWeapon", 24.99, 0, ITEM00, ReachCase::DEFEAT},
                                           ReachCase{"SameCorner", 0, 0, ITEM00, ReachCase::DEFEAT},
                                           ReachCase{"WrongWeapon", 10, 10, ITEM01, ReachCase::HIT}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// All 49 pairs of the 7 items and 7 enemy kinds, each on the player's own corner, so distance
// never decides.
TEST_F(ContactTest, EachWeaponMatchesOnlyItsOwnEnemy) {
    for (int item = ITEM00; item <= ITEM06; ++item) {
        for (int enemyKind = ENEMY00; enemyKind <= ENEMY06; ++enemyKind) {
            // Reset before each pair, since a mismatch leaves the scene at game over and the
            // player knocked away.
            ReleaseObjectList();
            enemiesLeft = 0;
            currentScene = SCENE_PLAY;
            GameObject* player = Add(PLAYER, PX, PY);
            // The far ENEMY00 keeps the count above zero, so a matching defeat never breaks the
            // seal.
            Add(ENEMY00, 1000, 1000);
            GameObject* enemy = Add(enemyKind, PX, PY);
            GiveWeapon(player, item);
            CheckEnemyContact(enemy);
            // A pair matches when both kinds sit at the same offset from their first kinds, as
            // ITEM03 with ENEMY03; 7 of the 49 pairs match.
            const bool match = enemyKind - ENEMY00 == item - ITEM00;
            EXPECT_EQ(enemy->state, match ? STATE_KNOCKED_AWAY : STATE_ACTIVE) << item << " " << enemyKind;
            EXPECT_EQ(player->state, match ? STATE_ACTIVE : STATE_KNOCKED_AWAY) << item << " " << enemyKind;
        }
    }
}

TEST_F(ContactTest, APlayerFlyingOrGoneIsNeverTouched) {
    for (int state : {STATE_KNOCKED_AWAY, STATE_GONE}) {
        ReleaseObjectList();
        GameObject* player = Add(PLAYER, PX, PY);
        GameObject* enemy = Add(ENEMY00, PX, PY);
        // Set after Add; at distance 0 and empty-handed, an active player would be hit.
        player->state = state;
        CheckEnemyContact(enemy);
        EXPECT_EQ(player->state, state);
        EXPECT_EQ(enemy->state, STATE_ACTIVE);
        EXPECT_EQ(Find(EFFECT_HIT), nullptr);
        EXPECT_EQ(currentScene, SCENE_PLAY);
    }
}

// Both enemies are 10 px away; the weapon is used up on the first, so the second finds the player
// empty-handed.
TEST_F(ContactTest, TwoEnemiesInReachInOneFrameTheSecondHitsThePlayer) {
    GameObject* player = Add(PLAYER, PX, PY);
    GameObject* first = Add(ENEMY00, PX + 10, PY);
    GameObject* second = Add(ENEMY00, PX - 10, PY);
    // Three enemies in all, so the one defeat leaves 2 and the seal holds.
    Add(ENEMY01, 1000, 1000);
    GiveWeapon(player, ITEM00);

    CheckEnemyContact(first);
    CheckEnemyContact(second);

    EXPECT_EQ(first->state, STATE_KNOCKED_AWAY);
    EXPECT_EQ(second->state, STATE_ACTIVE);
    EXPECT_EQ(player->state, STATE_KNOCKED_AWAY);
    EXPECT_EQ(enemiesLeft, 2);
    EXPECT_EQ(currentScene, SCENE_GAME_OVER);
}

TEST_F(ContactTest, AHitDropsKeyAndShoesButLeavesTheKeyFlag) {
    GameObject* player = Add(PLAYER, PX, PY);
    GameObject* enemy = Add(ENEMY02, PX, PY);
    // The returned overlay stands for the key, so the hit's drop of the held item is checked on a
    // key.
    GameObject* key = GiveWeapon(player, 0);  // the key overlay is kind 0
    // GiveWeapon set the code to 0 - 5; -1 is the no-weapon value the other cases expect.
    player->weaponCode = -1;
    player->hasKey = true;
    // The shoes are listed by hand with no owner link, so only heldShoes and shoesCode tie them to
    // the player.
    GameObject* shoes = ResetObject();
    shoes->kind = ITEM08;
    shoes->layer = LAYER_PLAYER;
    InsertObjectByLayer(shoes);
    player->heldShoes = shoes;
    player->shoesCode = 9;

    CheckEnemyContact(enemy);

    EXPECT_EQ(player->state, STATE_KNOCKED_AWAY);
    EXPECT_FALSE(Listed(key));
    EXPECT_FALSE(Listed(shoes));
    EXPECT_EQ(player->heldItem, nullptr);
    EXPECT_EQ(player->heldShoes, nullptr);
    EXPECT_EQ(player->shoesCode, -1);
    // The key overlay is gone, but the flag stays, so the player still counts as having the key.
    EXPECT_TRUE(player->hasKey);
}

TEST_F(ContactTest, DefeatingAKeyCarrierByContactAlwaysGivesItsKey) {
    GameObject* player = Add(PLAYER, PX, PY);
    // About 7.1 px off, in reach; ENEMY03 matches ITEM03.
    GameObject* enemy = Add(ENEMY03, PX + 5, PY + 5);
    Add(ENEMY00, 1000, 1000);
    enemy->hasKey = true;
    GiveWeapon(player, ITEM03);
    MarkSounds();

    CheckEnemyContact(enemy);

    EXPECT_TRUE(player->hasKey);
    // The weapon was used up and released; the overlay held now is the key taken from the enemy.
    GameObject* key = player->heldItem;
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(Listed(key));
    EXPECT_EQ(key->kind, 0);  // never taken for the fireball's weapon
    EXPECT_EQ(key->drawKind, DRAW_ORBIT_WIDE);
    EXPECT_EQ(key->behavior, BEHAVE_FOLLOW_OWNER);
    EXPECT_EQ(key->layer, LAYER_PLAYER);
    EXPECT_EQ(key->frames, &imgItem[7]);
    EXPECT_EQ(key->owner, player);
    // Zero x and state as ResetObject leaves them; the follow behaviour places the overlay later.
    EXPECT_EQ(key->x, 0);
    EXPECT_EQ(key->state, 0);
    EXPECT_EQ(player->weaponCode, -1);
    EXPECT_TRUE(enemy->hasKey);  // its key icon flies off with it
    GameObject* sparkle = Find(EFFECT_PICKUP);
    ASSERT_NE(sparkle, nullptr);
    // Like the hit effect, the sparkle's corner is 76 px left of the player's.
    EXPECT_EQ(sparkle->x, PX - 76);
    // Contact adds the key and item pickup sounds to the defeat's attack sound and voice.
    EXPECT_EQ(Sounded(), (std::set<int>{SE_ATACK, SE_KEY_GET, SE_ITEM_GET, VOICE(VOICE_ENEMY03)}));
}

TEST_F(ContactTest, TheKeyPassesOnlyToAnEmptyHandedPlayerWithoutOne) {
    struct Case {
        const char* name;
        bool playerHasKey, playerHolds, enemyHasKey, passes;
    };
    const Case cases[] = {
        {"key passes", false, false, true, true},
        {"the enemy carries none", false, false, false, false},
        {"the player has a key already", true, false, true, false},
        {"the player holds an item (a fireball's defeat)", false, true, true, false},
    };
    for (const Case& c : cases) {
        ReleaseObjectList();
        GameObject* player = Add(PLAYER, PX, PY);
        // Placed far from the player: TakeKeyFromEnemy needs no reach.
        GameObject* enemy = Add(ENEMY06, 800, 800);
        enemy->hasKey = c.enemyHasKey;
        player->hasKey = c.playerHasKey;
        // The held weapon is kept to tell it apart from a new key overlay.
        GameObject* held = c.playerHolds ? GiveWeapon(player, ITEM06) : nullptr;
        TakeKeyFromEnemy(enemy);
        EXPECT_EQ(player->hasKey, c.playerHasKey || c.passes) << c.name;
        // It passes only when the player holds a newly created overlay, not the weapon and not
        // nothing.
        EXPECT_EQ(player->heldItem != nullptr && player->heldItem != held, c.passes) << c.name;
        EXPECT_EQ(Find(EFFECT_PICKUP) != nullptr, c.passes) << c.name;
    }
}

TEST_F(ContactTest, TheLastDefeatBreaksTheSeal) {
    GameObject* player = Add(PLAYER, PX, PY);
    // On a 40 px grid, the door's corner (800, 1200) is column 20, row 30, the cell marked below.
    Add(DOOR0, 40 * 20, 40 * 30);
    GameObject* enemy = Add(ENEMY00, PX, PY);
    obstacleMap[30][20] = 3;
    // Built while the cell is still shut, so the grid keeps that cell's cost after the map is
    // cleared.
    BuildPathGrid();
    GiveWeapon(player, ITEM00);
    MarkSounds();

    CheckEnemyContact(enemy);

    EXPECT_EQ(enemiesLeft, 0);
    // The seal is cleared, and the closed door record is replaced by an open one at the same
    // corner.
    EXPECT_EQ(sealedDoor, nullptr);
    EXPECT_EQ(Count(DOOR0), 0);
    GameObject* opened = Find(DOOR0_OPEN);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->x, 800);
    EXPECT_EQ(opened->y, 1200);
    EXPECT_EQ(opened->frames, &imgDoor0[2]);
    EXPECT_EQ(opened->behavior, BEHAVE_GIMMICK);
    EXPECT_EQ(obstacleMap[30][20], 0);
    // The chasers' plans still see the exit shut until the grid is rebuilt.
    EXPECT_EQ(pathGrid[30 * PATH_GRID_SIDE + 20].cost, 15);
    // The scene switch restarts sceneFrames at 0.
    EXPECT_EQ(currentScene, SCENE_SEAL_BROKEN);
    EXPECT_EQ(sceneFrames, 0);
    EXPECT_EQ(Sounded(), (std::set<int>{SE_ATACK, VOICE(VOICE_ENEMY00), VOICE(VOICE_ALL_DEFEATED)}));
}

TEST_F(ContactTest, ADefeatThatLeavesEnemiesStandingTouchesNoDoor) {
    Add(DOOR0, 800, 1200);
    GameObject* enemy = Add(ENEMY01, 0, 0);
    Add(ENEMY01, 100, 0);
    obstacleMap[30][20] = 3;
    // Called directly, with no player or reach; two ENEMY01 leave one standing.
    DefeatEnemy(enemy);
    EXPECT_EQ(enemy->state, STATE_KNOCKED_AWAY);
    EXPECT_EQ(enemiesLeft, 1);
    EXPECT_NE(sealedDoor, nullptr);
    EXPECT_EQ(obstacleMap[30][20], 3);
    EXPECT_EQ(Find(DOOR0_OPEN), nullptr);
    EXPECT_EQ(currentScene, SCENE_PLAY);
}

TEST_F(ContactTest, WithoutASealedDoorTheLastDefeatStillFlashes) {
    GameObject* enemy = Add(ENEMY04, 0, 0);
    MarkSounds();
    // The only enemy, so this is the last defeat even with no door to open.
    DefeatEnemy(enemy);
    EXPECT_EQ(Find(DOOR0_OPEN), nullptr);
    EXPECT_EQ(currentScene, SCENE_SEAL_BROKEN);
    EXPECT_EQ(sceneFrames, 0);
    // No attack sound: that one comes from the contact path, not from DefeatEnemy.
    EXPECT_EQ(Sounded(), (std::set<int>{VOICE(VOICE_ENEMY04), VOICE(VOICE_ALL_DEFEATED)}));
}

TEST_F(ContactTest, ASealedDoorOffTheFieldWritesNoCell) {
    // A door at column -1 or 64 would land in the row before or after.
    for (double doorX : {-40.0, 2560.0}) {
        ReleaseObjectList();
        enemiesLeft = 0;
        // The last cell of row 9 and the first of row 11, on either side of the door's row 10 (y
        // 400); a 4 there shows that nothing wrote to them.
        obstacleMap[9][63] = 4;
        obstacleMap[11][0] = 4;
        Add(DOOR0, doorX, 400);
        GameObject* enemy = Add(ENEMY00, 0, 0);
        DefeatEnemy(enemy);
        EXPECT_EQ(obstacleMap[9][63], 4) << doorX;
        EXPECT_EQ(obstacleMap[11][0], 4) << doorX;
        EXPECT_EQ(sealedDoor, nullptr);
        // The door still opens; only the map write is skipped.
        EXPECT_NE(Find(DOOR0_OPEN), nullptr);
    }
}

TEST_F(ContactTest, ALostOrClearedStageKeepsItsEndingWhenTheSealBreaks) {
    for (int ending : {SCENE_GAME_OVER, SCENE_STAGE_CLEAR}) {
        ReleaseObjectList();
        enemiesLeft = 0;
        obstacleMap[10][20] = 3;
        currentScene = ending;
        // A nonzero count shows the seal break neither restarts it nor changes the scene.
        sceneFrames = 5;
        Add(DOOR0, 800, 400);
        GameObject* shooter = Add(ENEMY06, 0, 0);
        DefeatEnemy(shooter);  // a deflected fireball still flying
        EXPECT_EQ(currentScene, ending);
        EXPECT_EQ(sceneFrames, 5);
        // The door cell is cleared even though the ending stands.
        EXPECT_EQ(obstacleMap[10][20], 0);
        EXPECT_NE(Find(DOOR0_OPEN), nullptr);
    }
}

TEST_F(ContactTest, StageTwelveGainsItsHiddenWarpOnlyAtSevenLeftAfterAContactDefeat) {
    struct Case {
        const char* name;
        int stage, enemiesBefore;
        bool byContact, warp;
    };
    const Case cases[] = {
        {"eight to seven by contact", 12, 8, true, true},
        {"nine to eight", 12, 9, true, false},
        {"seven to six", 12, 7, true, false},
        {"another stage", 11, 8, true, false},
        {"eight to seven by a fireball", 12, 8, false, false},
    };
    for (const Case& c : cases) {
        ReleaseObjectList();
        currentStage = c.stage;
        GameObject* player = Add(PLAYER, PX, PY);
        GameObject* enemy = Add(ENEMY00, PX, PY);
        // Set after the Adds, so it overrides the count the fixture keeps.
        enemiesLeft = c.enemiesBefore;
        if (c.byContact) {
            GiveWeapon(player, ITEM00);
            CheckEnemyContact(enemy);
        } else {
            // The fireball's path: the key step, then the defeat, with no contact test; this path
            // gets no warp.
            TakeKeyFromEnemy(enemy);
            DefeatEnemy(enemy);
        }
        ASSERT_EQ(enemy->state, STATE_KNOCKED_AWAY) << c.name;
        GameObject* warp = Find(WORP1);
        // The warp appears only in the first row: stage 12, 8 to 7, by contact.
        ASSERT_EQ(warp != nullptr, c.warp) << c.name;
        if (warp == nullptr) continue;
        EXPECT_EQ(Count(WORP1), 1);
        EXPECT_EQ(warp->x, 640);
        EXPECT_EQ(warp->y, 760);
        EXPECT_EQ(warp->warpX, 640);
        EXPECT_EQ(warp->warpY, 600);
        EXPECT_EQ(warp->frames, &imgWorp1);
        EXPECT_TRUE(warp->transparent);
        EXPECT_EQ(warp->drawKind, DRAW_STATIC);
        EXPECT_EQ(warp->behavior, BEHAVE_GIMMICK);
        EXPECT_EQ(warp->layer, LAYER_GIMMICK);
        EXPECT_EQ(objectListHead, warp);  // its layer is below every other
    }
}

TEST_F(ContactTest, DropHeldItemLetsGoOfTheWeaponAndKeepsTheKeyFlag) {
    GameObject* player = Add(PLAYER, PX, PY);
    GameObject* weapon = GiveWeapon(player, ITEM06);
    player->hasKey = true;
    DropHeldItem(player);
    EXPECT_EQ(player->weaponCode, -1);
    EXPECT_EQ(player->heldItem, nullptr);
    EXPECT_FALSE(Listed(weapon));
    EXPECT_TRUE(player->hasKey);

    player->weaponCode = 3;  // nothing held: nothing changes
    DropHeldItem(player);
    EXPECT_EQ(player->weaponCode, 3);
}

// Seeds under which the first draw of 0..1000 is exactly 500 and 501.
constexpr uint64_t SEED_FIRST_500 = 140;
// Both seeds are checked against the generator below before the launch is tested.
constexpr uint64_t SEED_FIRST_501 = 823;

TEST_F(ContactTest, TheLaunchDrawsSideThenSpeedsAndGoesLeftAtFiveHundred) {
    struct Case {
        uint64_t seed;
        int side;
        double vx0, vy0;
    };
    const Case cases[] = {{SEED_FIRST_500, 500, -6.5, -16.5}, {SEED_FIRST_501, 501, 15.5, -23.5}};
    for (const Case& c : cases) {
        StartKit(c.seed);
        // The draws the launch is expected to take, in order: the side out of 0..1000, then the
        // sideways and upward extras out of 0..10.
        const int side = GetRandomUpTo(1000);
        const int sideways = GetRandomUpTo(10);
        const int upward = GetRandomUpTo(10);
        ASSERT_EQ(side, c.side) << "the generator's sequence for seed " << c.seed << " has changed";

        // Restarted so StartKnockAway takes the same three draws.
        StartKit(c.seed);
        GameObject* o = Add(ENEMY00, 123, 456);
        o->vx = 2;
        o->flightFrame = 9;
        StartKnockAway(o);
        // A side above 500 goes right. Seed 140 draws 500, so it goes left: -5.5 - 1 = -6.5, and
        // -15.5 - 1 = -16.5 up. Seed 823 draws 501: 5.5 + 10 = 15.5 right, and -15.5 - 8 = -23.5
        // up.
        EXPECT_EQ(o->flightVx0, c.side > 500 ? 5.5 + sideways : -5.5 - sideways);
        EXPECT_EQ(o->flightVx0, c.vx0);
        EXPECT_EQ(o->flightVy0, -15.5 - upward);
        EXPECT_EQ(o->flightVy0, c.vy0);
        EXPECT_EQ(o->flightAx, 0);
        EXPECT_EQ(o->flightAy, 1.2345);
        EXPECT_EQ(o->flightFrame, 0);
        // The launch alone moves nothing and leaves the state to the caller.
        EXPECT_EQ(o->x, 123);
        EXPECT_EQ(o->y, 456);
        EXPECT_EQ(o->vx, 2);
        EXPECT_EQ(o->state, STATE_ACTIVE);
        // Exactly three draws were taken.
        const int next = GetRandomUpTo(1000);
        StartKit(c.seed);
        for (int i = 0; i < 3; ++i) GetRandomUpTo(i == 0 ? 1000 : 10);
        EXPECT_EQ(GetRandomUpTo(1000), next);
    }
}

TEST_F(ContactTest, FlightsLastFromOneHundredSixteenToOneHundredTwentyFourFrames) {
    struct Case {
        double vy0;
        int movingFrames;
    };
    // The launch's two extreme upward speeds, -15.5 and -25.5, give the shortest and longest
    // flights.
    for (const Case& c : {Case{-15.5, 116}, Case{-25.5, 124}}) {
        GameObject* o = Add(ENEMY00, 800, 800);
        o->state = STATE_KNOCKED_AWAY;
        o->flightVx0 = -5.5;
        o->flightVy0 = c.vy0;
        o->flightAy = 1.2345;
        int moves = 0;
        double lastX = o->x, lastY = o->y;
        // The cap of 1000 moves ends the loop if a flight never ends.
        while (o->state == STATE_KNOCKED_AWAY && moves < 1000) {
            const int t = o->flightFrame;
            lastX = o->x;
            lastY = o->y;
            StepKnockAway(o);
            // The call that ends the flight moves nothing, so it is not counted.
            if (o->state != STATE_KNOCKED_AWAY) break;
            // The velocity is worked out from the frame count, never summed.
            EXPECT_EQ(o->vy, t * 1.2345 + c.vy0);
            EXPECT_EQ(o->vx, -5.5);
            ++moves;
        }
        EXPECT_EQ(moves, c.movingFrames) << c.vy0;
        EXPECT_EQ(o->state, STATE_GONE);
        EXPECT_EQ(o->vx, 0);
        EXPECT_EQ(o->vy, 0);
        EXPECT_EQ(o->flightFrame, c.movingFrames);
        // The ending call leaves the position of the last moving frame.
        EXPECT_EQ(o->x, lastX);
        EXPECT_EQ(o->y, lastY);
        // Whatever the launch, the object ends between 6200 and 6500 px below where it started.
        EXPECT_GT(o->y - 800, 6200);
        EXPECT_LT(o->y - 800, 6500);
        const double endX = o->x, endY = o->y;
        // A further step on a gone object changes nothing.
        StepKnockAway(o);
        EXPECT_EQ(o->x, endX);
        EXPECT_EQ(o->y, endY);
        EXPECT_EQ(o->flightFrame, c.movingFrames);
        EXPECT_EQ(o->state, STATE_GONE);
    }
}

}  // namespace
