// A copy carries its source's links until it is inserted; every insertion
// then sets both of them, the null at either end included, wherever the copy
// lands.
#include <vector>

#include "contact_fixture.h"

namespace {

// Records of the given layers linked in this order, as the object file
// leaves them.
std::vector<GameObject*> Build(const std::vector<int>& layers) {
    ReleaseObjectList();
    std::vector<GameObject*> records;
    for (int layer : layers) {
        records.push_back(ResetObject());
        records.back()->layer = layer;
        contact_fixture::AppendInFileOrder(records.back());
    }
    return records;
}

TEST(CopyObject, AnInsertedCopySetsBothLinksWhereverItLands) {
    struct Case {
        const char* name;
        int layer;
        size_t index;
    };
    // Copies of the middle record of [1, 2, 3] (both links set) inserted at
    // the head, the tail and in between.
    const Case cases[] = {
        {"new head", 0, 0},
        {"new tail", 3, 3},
        {"in between", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GameObject*> records = Build({1, 2, 3});
        GameObject* copy = CopyObject(records[1]);
        EXPECT_EQ(copy->prev, records[0]);
        EXPECT_EQ(copy->next, records[2]);
        copy->layer = c.layer;
        InsertObjectByLayer(copy);
        const std::vector<GameObject*> list = contact_fixture::ListBothWays();
        ASSERT_EQ(list.size(), 4u);
        EXPECT_EQ(list[c.index], copy);
        EXPECT_EQ(copy->prev, c.index == 0 ? nullptr : list[c.index - 1]);
        EXPECT_EQ(copy->next, c.index == 3 ? nullptr : list[c.index + 1]);
    }

    // A copy of a record now released, into a list that has become empty.
    std::vector<GameObject*> records = Build({2, 2});
    GameObject* copy = CopyObject(records[0]);
    ReleaseObjectList();
    InsertObjectByLayer(copy);
    EXPECT_EQ(copy->prev, nullptr);
    EXPECT_EQ(copy->next, nullptr);
    EXPECT_EQ(objectListHead, copy);
    EXPECT_EQ(objectListTail, copy);
    ReleaseObjectList();
}

TEST(CopyObject, APickedUpItemsCopyLeavesNoLinkToTheReleasedItem) {
    // The item is released before its copy goes in, as a pick-up does it.
    std::vector<GameObject*> records = Build({0, 1, 3, 5});
    GameObject* item = records[1];
    GameObject* copy = CopyObject(item);
    copy->layer = LAYER_PLAYER;
    RemoveObject(item);
    InsertObjectByLayer(copy);
    const std::vector<GameObject*> list = contact_fixture::ListBothWays();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2], copy);
    EXPECT_EQ(copy->prev, records[2]);
    EXPECT_EQ(copy->next, records[3]);
    ReleaseObjectList();
}

}  // namespace
