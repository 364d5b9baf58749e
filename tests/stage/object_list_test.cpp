// The layered object list: where inserted records go, removal at every
// position, and the effects' placement.
#include <gtest/gtest.h>

#include <vector>

#include "shell/asset_slots.h"
#include "stage/game_object.h"

namespace {

// The list lives in globals, so it is emptied before and after each test; no records carry between
// tests.
class ObjectListTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseObjectList(); }
    void TearDown() override { ReleaseObjectList(); }

    // Links records of the given layers in exactly this order, as the object
    // file leaves them; each record's turnTick holds its position, to tell
    // them apart.
    static void BuildList(const std::vector<int>& layers) {
        // Records are linked by hand, not through InsertObjectByLayer, so the layers can stay out
        // of order.
        GameObject* last = nullptr;
        for (size_t i = 0; i < layers.size(); ++i) {
            GameObject* record = ResetObject();
            record->layer = layers[i];
            record->turnTick = static_cast<int>(i);
            record->prev = last;
            if (last != nullptr) {
                last->next = record;
            } else {
                objectListHead = record;
            }
            last = record;
        }
        objectListTail = last;
    }

    // The records from head to tail, checking every link both ways.
    static std::vector<GameObject*> Walk() {
        // A broken link is reported, but the walk goes on, so the test can still compare what it
        // finds.
        std::vector<GameObject*> records;
        const GameObject* before = nullptr;
        for (GameObject* r = objectListHead; r != nullptr; r = r->next) {
            EXPECT_EQ(r->prev, before);
            records.push_back(r);
            before = r;
        }
        EXPECT_EQ(objectListTail, before);
        return records;
    }

    // The walk's turnTick marks, head to tail, which BuildList set to each record's first
    // position.
    static std::vector<int> Marks() {
        std::vector<int> marks;
        for (const GameObject* r : Walk()) marks.push_back(r->turnTick);
        return marks;
    }
};

struct InsertCase {
    const char* name;
    std::vector<int> layers;
    int newLayer;
    int expectedIndex;
};

TEST_F(ObjectListTest, InsertPlacesRecordByLayerEvenInFileOrder) {
    // These cases give the rule. An empty list takes the record. A layer at or above the tail's is
    // appended. A layer below the head's becomes the head. Otherwise the record goes before the
    // first higher layer after the head: in {0, 0, 1, 2, 3, 3, 5}, a 4 goes before the 5, at index
    // 6.
    const InsertCase cases[] = {
        {"empty list", {}, 3, 0},
        {"fireball between players and effect", {0, 0, 1, 2, 3, 3, 5}, 4, 6},
        {"tail's layer is appended", {0, 0, 1, 2, 3, 3, 5}, 5, 7},
        {"above the tail is appended", {0, 1, 2}, 5, 3},
        {"gimmick after every gimmick", {0, 0, 1, 2, 3, 3, 5}, 0, 2},
        {"player after the players", {0, 0, 1, 2, 3, 3, 5}, 3, 6},
        {"below the head becomes head", {1, 2}, 0, 0},
        {"file order: head's 3 beats 2", {3, 0, 2}, 2, 0},
        {"file order: 1 >= tail's 1", {0, 3, 1}, 1, 3},
        {"file order: before first higher after head", {0, 3, 1, 5}, 2, 1},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReleaseObjectList();
        BuildList(c.layers);
        GameObject* record = ResetObject();
        record->layer = c.newLayer;
        record->turnTick = 99;
        InsertObjectByLayer(record);

        const std::vector<GameObject*> records = Walk();
        // The size is checked first so that indexing by expectedIndex stays inside the vector.
        ASSERT_EQ(records.size(), c.layers.size() + 1);
        EXPECT_EQ(records[c.expectedIndex], record);
        // The other records keep their order.
        int mark = 0;
        for (const GameObject* r : records) {
            if (r != record) {
                EXPECT_EQ(r->turnTick, mark++);
            }
        }
    }
}

TEST_F(ObjectListTest, RemoveKeepsLinksAtEveryPosition) {
    struct RemoveCase {
        const char* name;
        int size;
        int removed;
        std::vector<int> remaining;
    };
    // clang-format off
    const RemoveCase cases[] = {
        {"head", 4, 0, {1, 2, 3}},
        {"tail", 4, 3, {0, 1, 2}},
        {"middle", 4, 2, {0, 1, 3}},
        {"only record", 1, 0, {}},
        {"head of two", 2, 0, {1}},
        {"tail of two", 2, 1, {0}},
    };
    // clang-format on
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReleaseObjectList();
        // Every record has the same layer, so only the position of the removed one matters.
        BuildList(std::vector<int>(c.size, LAYER_ENEMY));
        RemoveObject(Walk()[c.removed]);
        EXPECT_EQ(Marks(), c.remaining);
        if (c.remaining.empty()) {
            EXPECT_EQ(objectListHead, nullptr);
            EXPECT_EQ(objectListTail, nullptr);
        }
    }
}

// Removing the cursor's next record moves the cursor's next link to the record after it, so a pass
// stepping by next goes on. Removing the last such record makes the cursor the tail.
TEST_F(ObjectListTest, RemovingTheCursorsNextLetsThePassGoOn) {
    BuildList({2, 3, 3});
    GameObject* cursor = objectListHead;
    RemoveObject(cursor->next);
    ASSERT_NE(cursor->next, nullptr);
    EXPECT_EQ(cursor->next->turnTick, 2);
    RemoveObject(cursor->next);
    EXPECT_EQ(cursor->next, nullptr);
    EXPECT_EQ(objectListTail, cursor);
}

// Release must walk back from the tail by the prev links, since here the head and the next links
// are gone.
TEST_F(ObjectListTest, ReleaseFollowsPrevLinksOfAListStillBeingRead) {
    // While the object file is read only the prev links and the tail exist.
    BuildList({0, 1, 2});
    for (GameObject* r = objectListTail; r != nullptr; r = r->prev) r->next = nullptr;
    objectListHead = nullptr;
    ReleaseObjectList();
    EXPECT_EQ(objectListHead, nullptr);
    EXPECT_EQ(objectListTail, nullptr);
}

// All four scene cursors are cleared, so the pass of whichever scene is running stops at its next
// step.
TEST_F(ObjectListTest, AbortStopsEveryScenesPass) {
    BuildList({0});
    introCursor = playCursor = flashCursor = gameOverCursor = objectListHead;
    AbortObjectIteration();
    EXPECT_EQ(introCursor, nullptr);
    EXPECT_EQ(playCursor, nullptr);
    EXPECT_EQ(flashCursor, nullptr);
    EXPECT_EQ(gameOverCursor, nullptr);
}

// The copy takes every field, its links too, so its next points into the list even though the copy
// itself is not listed. The test frees it itself.
TEST_F(ObjectListTest, CopyKeepsEveryFieldLinksIncluded) {
    BuildList({1, 2});
    GameObject* source = objectListHead;
    source->x = 12.5;
    source->fireRange = 400;
    source->tile = TileCoord{7, 9};
    source->hasKey = true;
    GameObject* copy = CopyObject(source);
    EXPECT_NE(copy, source);
    EXPECT_EQ(copy->x, 12.5);
    EXPECT_EQ(copy->fireRange, 400);
    EXPECT_EQ(copy->tile.col, 7);
    EXPECT_EQ(copy->tile.row, 9);
    EXPECT_TRUE(copy->hasKey);
    EXPECT_EQ(copy->layer, 1);
    EXPECT_EQ(copy->next, source->next);
    delete copy;
}

// Effects are centred by taking 76 from each coordinate: 400, 200 gives 324, 124. DOOR0 becomes
// DOOR0_OPEN, placed uncentred on the gimmick layer right after the head's layer-0 record.
TEST_F(ObjectListTest, SpawnEffectCentresEffectsAndPlacesTheSeal) {
    struct SpawnCase {
        int kind;
        int expectedKind;
        double x, y;
        ImageHandle* frames;
        int behavior;
        int drawKind;
        int layer;
        bool transparent;
        int animLastFrame;
        int animPeriod;
    };
    // clang-format off
    const SpawnCase cases[] = {
        {EFFECT_PICKUP, EFFECT_PICKUP, 324, 124, imgEffect0, BEHAVE_EFFECT_DRIFT, DRAW_ANIMATED, LAYER_EFFECT, true, 19, 1},
        {EFFECT_HIT, EFFECT_HIT, 324, 124, imgEffect1, BEHAVE_EFFECT_DRIFT, DRAW_ANIMATED, LAYER_EFFECT, true, 19, 1},
        {EFFECT_WARP, EFFECT_WARP, 324, 124, imgEffect2, BEHAVE_EFFECT_DRIFT, DRAW_ANIMATED, LAYER_EFFECT, true, 19, 1},
        {EFFECT_EXPLOSION, EFFECT_EXPLOSION, 324, 124, imgEffect3, BEHAVE_NOTHING, DRAW_ANIMATED, LAYER_EFFECT, true, 19, 1},
        {DOOR0_OPEN, DOOR0_OPEN, 400, 200, &imgDoor0[2], BEHAVE_GIMMICK, DRAW_STATIC, LAYER_GIMMICK, false, 0, 0},
        {DOOR0, DOOR0_OPEN, 400, 200, &imgDoor0[2], BEHAVE_GIMMICK, DRAW_STATIC, LAYER_GIMMICK, false, 0, 0},
    };
    // clang-format on
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.kind);
        ReleaseObjectList();
        BuildList({0, 2, 3});
        SpawnEffect(c.kind, 400, 200);
        // An effect goes to the tail, so the pass that made it still draws
        // it; the seal goes after the gimmicks.
        GameObject* made = c.layer == LAYER_EFFECT ? objectListTail : objectListHead->next;
        ASSERT_EQ(Walk().size(), 4u);
        // A freshly made record reads turnTick 0 whichever slot it fills.
        EXPECT_EQ(made->turnTick, 0);
        EXPECT_EQ(made->kind, c.expectedKind);
        EXPECT_EQ(made->x, c.x);
        EXPECT_EQ(made->y, c.y);
        EXPECT_EQ(made->frames, c.frames);
        EXPECT_EQ(made->behavior, c.behavior);
        EXPECT_EQ(made->drawKind, c.drawKind);
        EXPECT_EQ(made->layer, c.layer);
        EXPECT_EQ(made->transparent, c.transparent);
        EXPECT_EQ(made->animFrame, 0);
        EXPECT_EQ(made->animLastFrame, c.animLastFrame);
        EXPECT_EQ(made->animPeriod, c.animPeriod);
        EXPECT_EQ(made->state, STATE_GONE);
    }
}

}  // namespace
