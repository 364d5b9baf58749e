// What each of the fireball's endings sounds, and the shooter's firing, on
// the contact rules' fixture whose sound slots all hold a tone.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "contact_fixture.h"
#include "stage/behaviors.h"

namespace {

using contact_fixture::VOICE;

// Each case rebuilds the contact fixture, places the player, the ENEMY06 shooter and what the
// fireball meets, then runs one fireball frame and compares the set of sounds it made.
class FireballSoundTest : public ContactTest {
public:
    // The owner's fireball field is pointed back at the new fireball, so the shooter and its shot
    // stay linked while it flies; range defaults to 400.
    GameObject* Fireball(GameObject* owner, double x, double y, double vx, double range = 400) {
        GameObject* f = ResetObject();
        f->kind = FIREBALL;
        f->behavior = BEHAVE_FIREBALL;
        f->layer = LAYER_FIREBALL;
        f->x = x;
        f->y = y;
        f->vx = vx;
        f->fireRange = range;
        f->owner = owner;
        owner->fireball = f;
        InsertObjectByLayer(f);
        return f;
    }
};

TEST_F(FireballSoundTest, EachEndingSoundsAsItShould) {
    struct Case {
        const char* what;
        bool lastEnemy;
        // Places what the fireball meets and returns the fireball.
        std::function<GameObject*(FireballSoundTest&, GameObject* player, GameObject* shooter)> place;
        std::set<int> sounds;
    };
    // clang-format off
    const Case cases[] = {
        {"hit: the burst and the player's voice, no damage sound", false,
         [](FireballSoundTest& t, GameObject*, GameObject* shooter) { return t.Fireball(shooter, 390, 400, 2); },
         {SE_EXPLOSION, VOICE(VOICE_PLAYER)}},
        {"sent back", false,
         [](FireballSoundTest& t, GameObject* player, GameObject* shooter) {
             // The player holds an ITEM06 as its weapon, which sends the fireball back instead of
             // letting it hit.
             GameObject* weapon = Add(ITEM06, 400, 400);
             weapon->behavior = BEHAVE_NOTHING;
             player->heldItem = weapon;
             player->weaponCode = 7;
             return t.Fireball(shooter, 390, 400, 2);
         },
         {SE_REFLEX}},
        {"a barricade", false,
         [](FireballSoundTest& t, GameObject*, GameObject* shooter) {
             // Only barricades on barricadeList are checked for contact, and that list outlives
             // TearDown, so it is cleared at the end of each case.
             barricadeList.push_back(Add(BARRICADE, 800, 800));
             return t.Fireball(shooter, 790, 800, 2);
         },
         {SE_EXPLOSION, SE_BREAK}},
        {"its shooter, whose key passes", false,
         [](FireballSoundTest& t, GameObject*, GameObject* shooter) {
             // With a key to hand over to the empty-handed player, felling the shooter also sounds
             // the key and item pickups.
             shooter->hasKey = true;
             return t.Fireball(shooter, 1180, 1200, 2);
         },
         {SE_KEY_GET, SE_ITEM_GET, VOICE(VOICE_ENEMY06), SE_EXPLOSION}},
        {"its shooter, the last enemy", true,
         [](FireballSoundTest& t, GameObject*, GameObject* shooter) { return t.Fireball(shooter, 1180, 1200, 2); },
         {VOICE(VOICE_ENEMY06), VOICE(VOICE_ALL_DEFEATED), SE_EXPLOSION}},
        {"spent", false,
         [](FireballSoundTest& t, GameObject*, GameObject* shooter) { return t.Fireball(shooter, 100, 100, 8, 8); },
         {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // TearDown then SetUp gives each case a fresh fixture inside one test.
        TearDown();
        SetUp();
        GameObject* player = Add(PLAYER, 400, 400);
        GameObject* shooter = Add(ENEMY06, 1200, 1200);
        // A second enemy far off keeps the felled shooter from being the last, so the all-defeated
        // voice is not heard.
        if (!c.lastEnemy) Add(ENEMY00, 2000, 2000);
        GameObject* fireball = c.place(*this, player, shooter);
        // Sounds are marked just before the frame, so only what this frame plays is compared.
        MarkSounds();
        // The pass cursor is set as the play scene would, since an ending may clear it.
        playCursor = fireball;
        behaviorTable[BEHAVE_FIREBALL](fireball);
        EXPECT_EQ(Sounded(), c.sounds);
        barricadeList.clear();
    }
}

TEST_F(FireballSoundTest, TheShooterFiresWithItsSound) {
    Add(PLAYER, 400, 400);
    GameObject* shooter = Add(ENEMY06, 600, 400);
    // The player stands 200 px away, inside this 300 px radius, so the shooter fires.
    shooter->fireRadius = 300;
    MarkSounds();
    behaviorTable[BEHAVE_SHOOTER](shooter);
    EXPECT_EQ(Sounded(), std::set<int>{SE_FIRE});
}

}  // namespace
