// The stage's still objects run by the play scene's pass: reach of pick-ups,
// warps, the opened seal and the stairs; the locked door's side tests; what
// may be held beside what; warp chains; and the held items and effects that
// follow the player.
#include "contact_fixture.h"
#include "stage/behaviors.h"
#include "stage/contact.h"

namespace {

using contact_fixture::VOICE;

// PX and PY put the player at 400, 400, which is cell (10, 10) on the 40 px grid; the door cases
// count their cells from there.
constexpr double PX = 400, PY = 400;

// One case places an object of the given kind dx, dy from the player and says whether its act
// should happen in one pass. By these cases the reach is the straight-line distance: 12, -16 is 20
// away and fails like 20, 0.
struct ReachCase {
    const char* name;
    int kind;
    double dx, dy;
    bool acts;
};

// gtest prints the case's name instead of the struct's bytes when a case fails.
void PrintTo(const ReachCase& c, std::ostream* out) { *out << c.name; }

class GimmickReach : public ContactTest, public ::testing::WithParamInterface<ReachCase> {};

// The borders: weapon and warp act below 20, the seal below 39, and the stairs at 5 but not at
// 5.01.
TEST_P(GimmickReach, ActsOnlyWithinItsDistance) {
    const ReachCase& c = GetParam();
    GameObject* o = Add(c.kind, PX + c.dx, PY + c.dy);
    // The warp target is set on every kind, but only the warp case checks that the player lands on
    // it.
    o->warpX = 1200;
    o->warpY = 1240;
    GameObject* player = Add(PLAYER, PX, PY);
    RunPass();
    switch (c.kind) {
    // Each kind is judged by its own trace: the warp moves the player, the weapon sets weaponCode,
    // the seal leaves the list, and the stairs switch the scene.
    case WORP0: EXPECT_EQ(player->x == 1200 && player->y == 1240, c.acts); break;
    // ITEM02 gives weaponCode 3, just as ITEM00 gives 1 and ITEM05 gives 6 further down.
    case ITEM02: EXPECT_EQ(player->weaponCode == 3, c.acts); break;
    case DOOR0_OPEN: EXPECT_EQ(Find(DOOR0_OPEN) == nullptr, c.acts); break;
    case STAIRS: EXPECT_EQ(currentScene == SCENE_STAGE_CLEAR, c.acts); break;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GimmickReach,
                         ::testing::Values(ReachCase{"WeaponAtTwenty", ITEM02, 20, 0, false},
                                           ReachCase{"WeaponAtNineteen99", ITEM02, -19.99, 0, true},
                                           ReachCase{"WeaponTwentyDiagonally", ITEM02, 12, -16, false},
                                           ReachCase{"WarpAtTwenty", WORP0, 0, 20, false},
                                           ReachCase{"WarpAtNineteen99", WORP0, 0, 19.99, true},
                                           ReachCase{"SealAtThirtyNine", DOOR0_OPEN, 39, 0, false},
                                           ReachCase{"SealAtThirtyEight99", DOOR0_OPEN, 0, -38.99, true},
                                           ReachCase{"StairsAtFive", STAIRS, 3, 4, true},
                                           ReachCase{"StairsAtFive01", STAIRS, 5.01, 0, false}),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// An effect at the tail that drifts with the player: it has moved only when
// the pass reached it.
GameObject* AddDriftingEffect() {
    GameObject* effect = ResetObject();
    effect->kind = EFFECT_HIT;
    effect->behavior = BEHAVE_EFFECT_DRIFT;
    effect->layer = LAYER_EFFECT;
    // Its layer puts it after the player. Its x and y read 0 until a pass reaches it, and each
    // pass adds the player's velocity, so vx 3 gives x 3 after one full pass.
    InsertObjectByLayer(effect);
    return effect;
}

// The key as TakeKeyFromEnemy gives it.
GameObject* GiveKey(GameObject* player) {
    GameObject* key = ResetObject();
    key->behavior = BEHAVE_FOLLOW_OWNER;
    key->layer = LAYER_PLAYER;
    key->owner = player;
    InsertObjectByLayer(key);
    // The key takes heldItem, the slot a weapon overlay also uses. That is why a held key refuses
    // weapons further down.
    player->heldItem = key;
    player->hasKey = true;
    return key;
}

// facing and direction are the push the player makes. key says whether GiveKey runs, and opens is
// the expected outcome.
struct DoorCase {
    const char* name;
    int facing, direction;
    int doorCol, doorRow;  // cells from the player's own (10, 10)
    double playerDx;       // the player's x from 400
    bool blocked, key, opens;
};

void PrintTo(const DoorCase& c, std::ostream* out) { *out << c.name; }

class LockedDoor : public ContactTest, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(LockedDoor, OpensToABlockedPlayerWithTheKeyPushingAgainstIt) {
    const DoorCase& c = GetParam();
    // A door at cell offset (0, -1) lands in row 9, at y 360, so its corner sits on the grid.
    const int col = 10 + c.doorCol, row = 10 + c.doorRow;
    GameObject* door = Add(DOOR1, 40 * col, 40 * row);
    GameObject* player = Add(PLAYER, PX + c.playerDx, PY);
    player->facing = c.facing;
    player->direction = c.direction;
    player->blocked = c.blocked;
    GameObject* key = c.key ? GiveKey(player) : nullptr;
    // The door's cell is marked 2 so the test can see it cleared to 0. BuildPathGrid then gives
    // the path grid a cost for that cell before the pass.
    obstacleMap[row][col] = 2;
    BuildPathGrid();
    // From here on, Sounded returns the set of sounds played.
    MarkSounds();

    RunPass();

    // A door that stays shut leaves everything as it was: the door, its cell, the key flag and
    // silence.
    if (!c.opens) {
        EXPECT_TRUE(Listed(door));
        EXPECT_EQ(obstacleMap[row][col], 2);
        EXPECT_EQ(player->hasKey, c.key);
        EXPECT_TRUE(Sounded().empty());
        return;
    }
    EXPECT_FALSE(Listed(door));
    // Opening the door stops the pass: the play cursor is left null.
    EXPECT_EQ(playCursor, nullptr);  // the pass ends with the door
    EXPECT_EQ(obstacleMap[row][col], 0);
    // The pass clears the cell's path cost itself; the test does not rebuild the grid.
    EXPECT_EQ(pathGrid[row * PATH_GRID_SIDE + col].cost, 0);
    EXPECT_FALSE(player->hasKey);
    EXPECT_FALSE(Listed(key));
    EXPECT_EQ(player->heldItem, nullptr);
    EXPECT_EQ(player->blocked, 0);
    EXPECT_EQ(Sounded(), (std::set<int>{SE_KEY, SE_DOOR}));
}

// A diagonal push opens a door on either of its axes, whatever the facing. Standing still, the
// facing decides. In the centre cases, x 419 plus 20 is 439, which is column 10, next to the door
// in 11. At 420 the sum is 440, the door's own column, so nothing opens.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockedDoor,
    ::testing::Values(DoorCase{"FacingUpDoorAbove", FACE_UP, DIR_NONE, 0, -1, 0, true, true, true},
                      DoorCase{"UpLeftPushOpensTheDoorAboveWhileFacingLeft", FACE_LEFT, DIR_UP_LEFT, 0, -1, 0, true,
                               true, true},
                      DoorCase{"UpLeftPushOpensTheDoorToTheLeft", FACE_UP, DIR_UP_LEFT, -1, 0, 0, true, true, true},
                      DoorCase{"DownRightPushDoorRight", FACE_UP, DIR_DOWN_RIGHT, 1, 0, 0, true, true, true},
                      DoorCase{"DownRightPushDoorBelow", FACE_LEFT, DIR_DOWN_RIGHT, 0, 1, 0, true, true, true},
                      DoorCase{"FacingDownAloneDoorBelow", FACE_DOWN, DIR_NONE, 0, 1, 0, true, true, true},
                      DoorCase{"FacingAwayFromIt", FACE_RIGHT, DIR_RIGHT, -1, 0, 0, true, true, false},
                      DoorCase{"DoorOnlyDiagonal", FACE_UP, DIR_UP_LEFT, -1, -1, 0, true, true, false},
                      DoorCase{"DoorTwoCellsAway", FACE_UP, DIR_UP, 0, -2, 0, true, true, false},
                      DoorCase{"NotBlocked", FACE_UP, DIR_UP, 0, -1, 0, false, true, false},
                      DoorCase{"WithoutTheKey", FACE_UP, DIR_UP, 0, -1, 0, true, false, false},
                      // The centre cell: x + 20 decides the column.
                      DoorCase{"CentreStillInItsCell", FACE_RIGHT, DIR_NONE, 1, 0, 19, true, true, true},
                      DoorCase{"CentreInTheDoorsCell", FACE_RIGHT, DIR_NONE, 1, 0, 20, true, true, false},
                      DoorCase{"CentreOneOver", FACE_RIGHT, DIR_NONE, 2, 0, 20, true, true, true}),
    [](const ::testing::TestParamInfo<DoorCase>& info) { return std::string(info.param.name); });

// The door stands in cell (10, 9), right above the player. Only hasKey is set, so there is no held
// overlay to remove. The effect at the tail must stay listed, showing that the opening removes
// nothing in its place.
TEST_F(ContactTest, AKeyFlagFromTheObjectFileOpensADoorWithNoOverlayToRemove) {
    Add(DOOR1, 400, 360);
    GameObject* player = Add(PLAYER, PX, PY);
    GameObject* weaponlike = AddDriftingEffect();
    player->hasKey = true;
    player->blocked = 1;
    RunPass();
    EXPECT_EQ(Count(DOOR1), 0);
    EXPECT_FALSE(player->hasKey);
    EXPECT_EQ(player->heldItem, nullptr);
    EXPECT_TRUE(Listed(weaponlike));
}

TEST_F(ContactTest, ALockedDoorOffTheFieldOpensWithoutWritingACell) {
    // Column -1 of row 10 would be the last cell of row 9.
    Add(DOOR1, -40, 400);
    GameObject* player = Add(PLAYER, 0, PY);
    player->facing = FACE_LEFT;
    player->blocked = 1;
    GiveKey(player);
    // Row 9, column 63 is set after nothing else touches it. Its map value 4 and the cost 20 that
    // BuildPathGrid gave it must both survive the door opening at column -1.
    obstacleMap[9][63] = 4;
    BuildPathGrid();
    RunPass();
    EXPECT_EQ(Count(DOOR1), 0);
    EXPECT_EQ(obstacleMap[9][63], 4);
    EXPECT_EQ(pathGrid[9 * PATH_GRID_SIDE + 63].cost, 20);
}

// Both weapons are within 5 px. The one listed first is taken, and that ends the pass, so the
// second is refused only in the next pass, when a weapon is already held.
TEST_F(ContactTest, OfTwoWeaponsInReachTheFirstIsTakenAndTheSecondRefused) {
    GameObject* first = Add(ITEM00, PX + 5, PY);
    GameObject* second = Add(ITEM01, PX - 5, PY);
    // Frames and transparency are put on the pick-up so the overlay can be shown to take them
    // over.
    first->frames = &imgItem[0];
    first->transparent = true;
    GameObject* player = Add(PLAYER, PX, PY);
    // vx 3 moves the drifting effect, so its x tells whether the pass reached it.
    player->vx = 3;
    GameObject* drifting = AddDriftingEffect();
    MarkSounds();

    RunPass();

    EXPECT_FALSE(Listed(first));
    EXPECT_EQ(player->weaponCode, 1);
    EXPECT_EQ(playCursor, nullptr);
    EXPECT_EQ(drifting->x, 0);  // the pass ended with the pick-up
    EXPECT_EQ(Sounded(), (std::set<int>{SE_ITEM_GET}));
    GameObject* held = player->heldItem;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->kind, ITEM00);
    EXPECT_EQ(held->frames, &imgItem[0]);
    EXPECT_TRUE(held->transparent);
    EXPECT_EQ(held->state, STATE_ACTIVE);
    EXPECT_EQ(held->x, PX + 5);
    EXPECT_EQ(held->drawKind, DRAW_ORBIT_WIDE);
    EXPECT_EQ(held->behavior, BEHAVE_FOLLOW_OWNER);
    EXPECT_EQ(held->layer, LAYER_PLAYER);
    EXPECT_EQ(held->owner, player);
    // The overlay goes in by its layer, behind the player and before the
    // effects; the sparkle centred on the player is appended at the tail.
    const std::vector<GameObject*> list = contact_fixture::ListBothWays();
    // The expected order is the second weapon, the player, the overlay on the player's layer, the
    // effect, then the pick-up sparkle. The sparkle's corner sits 76 px left of the player, as
    // SpawnEffect offsets effects.
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], second);
    EXPECT_EQ(list[1], player);
    EXPECT_EQ(list[2], held);
    EXPECT_EQ(list[3], drifting);
    EXPECT_EQ(list[4]->kind, EFFECT_PICKUP);
    EXPECT_EQ(list[4]->x, PX - 76);

    // This time the pass runs through: the second weapon stays, the held overlay is kept, and the
    // effect drifts to 3.
    RunPass();
    EXPECT_TRUE(Listed(second));
    EXPECT_EQ(player->weaponCode, 1);
    EXPECT_EQ(player->heldItem, held);
    EXPECT_EQ(drifting->x, 3);
}

// Shoes have their own slot, heldShoes, so they go beside a key or a weapon. A second weapon, or
// second shoes, is refused. ITEM08 gives shoesCode 9 and ITEM05 gives weaponCode 6.
TEST_F(ContactTest, TheKeyBlocksWeaponsButNotShoesAndShoesGoBesideAWeapon) {
    enum Holds { KEY, WEAPON, SHOES };
    struct Case {
        const char* name;
        Holds holds;
        int item;
        bool taken;
    };
    // clang-format off
    const Case cases[] = {
        {"key, weapon", KEY, ITEM00, false},   {"key, shoes", KEY, ITEM08, true},
        {"weapon, shoes", WEAPON, ITEM08, true}, {"weapon, weapon", WEAPON, ITEM05, false},
        {"shoes, shoes", SHOES, ITEM08, false},  {"shoes, weapon", SHOES, ITEM05, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each case starts from an empty list, so no record carries over.
        ReleaseObjectList();
        GameObject* item = Add(c.item, PX, PY);
        GameObject* player = Add(PLAYER, PX, PY);
        if (c.holds == KEY) GiveKey(player);
        // weaponCode alone, with no heldItem, is enough to refuse a second weapon.
        if (c.holds == WEAPON) player->weaponCode = 2;
        if (c.holds == SHOES) player->shoesCode = 9;
        RunPass();
        EXPECT_EQ(!Listed(item), c.taken) << c.name;
        if (!c.taken) continue;
        if (c.item == ITEM08) {
            EXPECT_EQ(player->shoesCode, 9) << c.name;
            ASSERT_NE(player->heldShoes, nullptr) << c.name;
            EXPECT_EQ(player->heldShoes->drawKind, DRAW_ORBIT_NARROW) << c.name;
            EXPECT_EQ(player->heldShoes->kind, ITEM08) << c.name;
        } else {
            EXPECT_EQ(player->weaponCode, 6) << c.name;
            ASSERT_NE(player->heldItem, nullptr) << c.name;
            EXPECT_EQ(player->heldItem->drawKind, DRAW_ORBIT_WIDE) << c.name;
        }
    }
}

// The first warp lands the player at 1000, 1000, which is 10 px from the second warp and within
// its reach. If the second is listed later, the same pass carries the player on to 2000, 400;
// listed earlier, it takes a second pass. A warp does not end the pass.
TEST_F(ContactTest, AWarpLandingBesideAnotherMovesThePlayerOnByListOrder) {
    for (bool laterInList : {true, false}) {
        ReleaseObjectList();
        GameObject* first = ResetObject();
        first->kind = WORP0;  // from the player to beside the second
        first->x = PX;
        first->y = PY;
        first->warpX = 1000;
        first->warpY = 1000;
        GameObject* second = ResetObject();
        second->kind = WORP1;
        second->x = 1010;
        second->y = 1000;
        second->warpX = 2000;
        second->warpY = 400;
        // Both records have the same layer, so the order of insertion decides the order in the
        // list.
        for (GameObject* w : laterInList ? std::vector{first, second} : std::vector{second, first}) {
            w->behavior = BEHAVE_GIMMICK;
            InsertObjectByLayer(w);
        }
        GameObject* player = Add(PLAYER, PX, PY);
        MarkSounds();

        RunPass();
        EXPECT_EQ(Sounded(), (std::set<int>{SE_WORP}));
        if (!laterInList) {
            EXPECT_EQ(player->x, 1000);
            EXPECT_EQ(player->y, 1000);
            RunPass();
        }
        EXPECT_EQ(player->x, 2000);
        EXPECT_EQ(player->y, 400);
        EXPECT_EQ(Count(EFFECT_WARP), 2);
        GameObject* effect = Find(EFFECT_WARP);
        // Find returns the earlier effect, the first warp's, whose corner is 76 px up and left of
        // 1000, 1000.
        EXPECT_EQ(effect->x, 1000 - 76);  // centred on the destination
        EXPECT_EQ(effect->y, 1000 - 76);
    }
}

TEST_F(ContactTest, AWarpEndsARunningSlideOnly) {
    struct Case {
        int slide;
        bool shoes;
        int after;
    };
    // Shoes put a slide on hold until they break, and 1 is the shoes' own
    // mark of standing on slippery floor: both stay for the shoe rules.
    for (const Case& c : {Case{TILE_SLIDE_RIGHT, false, 0}, Case{TILE_SLIDE_DOWN, false, 0}, Case{1, true, 1},
                          Case{TILE_SLIDE_LEFT, true, TILE_SLIDE_LEFT}}) {
        ReleaseObjectList();
        // The warp is 7.5 px away, within reach. The velocity of the same size must come through
        // the warp unchanged.
        GameObject* warp = Add(WORP0, PX + 7.5, PY);
        warp->warpX = 1200;
        warp->warpY = 80;
        GameObject* player = Add(PLAYER, PX, PY);
        player->slide = c.slide;
        player->slideTarget = {13, 10};
        // The only thing needed is that heldShoes is not null; the drifting effect fills the slot.
        player->heldShoes = c.shoes ? AddDriftingEffect() : nullptr;
        player->vx = 7.5;
        RunPass();
        EXPECT_EQ(player->x, 1200);
        EXPECT_EQ(player->slide, c.after) << c.slide;
        EXPECT_EQ(player->vx, 7.5);
    }
}

// On stage 12, this contact with eight enemies left makes a warp. The player, moved to 645, 770,
// is within its reach and is sent to 640, 600.
TEST_F(ContactTest, TheHiddenWarpWorksLikeOneFromTheFile) {
    currentStage = 12;
    GameObject* player = Add(PLAYER, PX, PY);
    GameObject* enemy = Add(ENEMY00, PX, PY);
    enemiesLeft = 8;
    player->weaponCode = 1;
    CheckEnemyContact(enemy);
    player->x = 645;
    player->y = 770;
    RunPass();
    EXPECT_EQ(player->x, 640);
    EXPECT_EQ(player->y, 600);
}

TEST_F(ContactTest, APlayerNotActiveTakesOpensAndClearsNothing) {
    for (int state : {STATE_KNOCKED_AWAY, STATE_GONE}) {
        ReleaseObjectList();
        // The scene is set to something other than the stage-clear scene, so stairs that acted
        // would show.
        currentScene = SCENE_GAME_OVER;
        GameObject* door = Add(DOOR1, PX, PY - 40);
        GameObject* seal = Add(DOOR0_OPEN, PX, PY);
        GameObject* weapon = Add(ITEM00, PX, PY);
        GameObject* shoes = Add(ITEM08, PX, PY);
        GameObject* warp = Add(WORP0, PX, PY);
        warp->warpX = 80;
        Add(STAIRS, PX, PY);
        GameObject* player = Add(PLAYER, PX, PY);
        player->state = state;
        player->blocked = 1;
        player->facing = FACE_UP;
        GiveKey(player);
        RunPass();
        for (GameObject* o : {door, seal, weapon, shoes, warp}) EXPECT_TRUE(Listed(o)) << o->kind;
        EXPECT_EQ(player->x, PX);
        // weaponCode keeps the -1 it had from Add, so the weapon was not taken.
        EXPECT_EQ(player->weaponCode, -1);
        EXPECT_EQ(currentScene, SCENE_GAME_OVER);
    }
}

TEST_F(ContactTest, TheStairsClearTheStageAndTheSealGoesEndingThePass) {
    Add(STAIRS, PX + 5, PY);
    GameObject* player = Add(PLAYER, PX, PY);
    player->vy = 2;
    GameObject* drifting = AddDriftingEffect();
    RunPass();
    EXPECT_EQ(currentScene, SCENE_STAGE_CLEAR);
    // The stairs switch the scene but let the pass reach the effect, which moves by vy 2.
    EXPECT_EQ(drifting->y, 2) << "the stairs leave the pass running";

    ReleaseObjectList();
    currentScene = SCENE_PLAY;
    Add(DOOR0_OPEN, 800, 400);
    // The player is at -20, +30 from the seal. That is about 36.06 px, within the seal's reach of
    // under 39.
    player = Add(PLAYER, 780, 430);
    player->vy = 2;
    drifting = AddDriftingEffect();
    obstacleMap[10][20] = 3;
    MarkSounds();
    RunPass();
    EXPECT_EQ(Count(DOOR0_OPEN), 0);
    EXPECT_EQ(playCursor, nullptr);
    EXPECT_EQ(drifting->y, 0);
    // Cell (20, 10) lies under the seal at 800, 400. The pass leaves its 3 in place.
    EXPECT_EQ(obstacleMap[10][20], 3);  // the seal's cell was opened when it broke
    EXPECT_EQ(Sounded(), (std::set<int>{SE_DOOR}));
    EXPECT_EQ(currentScene, SCENE_PLAY);
}

TEST_F(ContactTest, HeldItemsFollowTheirOwnerAndEffectsDriftWithThePlayer) {
    GameObject* player = Add(PLAYER, 300, 200);
    player->vx = -5;
    player->vy = 2.5;
    GameObject* held = ResetObject();
    held->owner = player;
    held->x = 1;
    // A following record takes its owner's x and y, so any value it held before, like the 1 here,
    // is dropped.
    BehaveFollowOwner(held);
    EXPECT_EQ(held->x, 300);
    EXPECT_EQ(held->y, 200);
    // The record was never listed, so the test frees it itself.
    delete held;

    GameObject* effect = AddDriftingEffect();
    effect->x = 100;
    effect->y = 100;
    // Drifting adds the player's velocity: 100 - 5 gives 95 and 100 + 2.5 gives 102.5.
    BehaveEffectDrift(effect);
    EXPECT_EQ(effect->x, 95);
    EXPECT_EQ(effect->y, 102.5);
}

}  // namespace
