// The checks the soak and the whole-play fuzzer make after every frame: each
// broken rule is told in its own words, and a sound stage breaks none.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "shell/frame_loop.h"
#include "stage/game_object.h"
#include "stage/stage_files.h"
#include "stage/stage_invariants.h"

namespace {

// A player, an active enemy, a knocked-away one, a sealed door and a
// barricade, linked as a load links them.
class StageInvariantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int kind : {DOOR0, ENEMY00, ENEMY03, BARRICADE, PLAYER}) {
            GameObject* record = ResetObject();
            record->kind = kind;
            record->state = STATE_ACTIVE;
            record->x = 400;
            record->y = 440;
            record->prev = objectListTail;
            if (objectListTail != nullptr) objectListTail->next = record;
            else objectListHead = record;
            objectListTail = record;
            records.push_back(record);
        }
        records[2]->state = STATE_KNOCKED_AWAY;
        sealedDoor = records[0];
        barricadeList = {records[3]};
        playerObject = records[4];
        enemiesLeft = 1;
        currentScene = SCENE_PLAY;
    }
    void TearDown() override {
        for (GameObject* record : records) record->prev = record->next = nullptr;
        objectListHead = objectListTail = records.front();
        records.front()->next = nullptr;
        // Relinked whole so the list's own release frees every record.
        for (size_t i = 1; i < records.size(); ++i) {
            records[i]->prev = objectListTail;
            objectListTail->next = records[i];
            objectListTail = records[i];
        }
        ReleaseObjectList();
        playerObject = sealedDoor = nullptr;
        barricadeList.clear();
        enemiesLeft = 0;
    }
    std::vector<GameObject*> records;
};

TEST_F(StageInvariantsTest, ASoundStageBreaksNothing) {
    EXPECT_EQ(BrokenStageInvariant(), "");
    // A player far off in its knock-away flight, or at an absurd position
    // from its file, leaves an empty cell window inside the maps.
    playerObject->x = 1e12;
    playerObject->y = -1e12;
    EXPECT_EQ(BrokenStageInvariant(), "");
    playerObject->y = 7000;
    playerObject->x = -6000;
    EXPECT_EQ(BrokenStageInvariant(), "");
    EXPECT_NE(DescribeStageState().find("#4 kind=23 state=1 x=-6000 y=7000 vx=0 vy=0 behavior=0 layer=0 (player)"),
              std::string::npos)
        << DescribeStageState();
}

TEST_F(StageInvariantsTest, EachBrokenRuleIsToldInItsOwnWords) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    GameObject stray;
    struct Case {
        std::function<void()> breakIt;
        const char* told;
    };
    const Case cases[] = {
        {[&] { records[2]->prev = records[0]; }, "record 2 of the list does not point back at record 1"},
        {[&] { records[4]->next = records[1]; }, "record 5 of the list does not point back at record 4"},
        {[&] { objectListTail = records[3]; }, "objectListTail is not the last record"},
        {[&] { playerObject = &stray; }, "playerObject is not a record of the list"},
        {[&] { sealedDoor = &stray; }, "sealedDoor is not a record of the list"},
        {[&] { barricadeList.push_back(&stray); }, "a barricadeList entry is not a record of the list"},
        {[&] { enemiesLeft = 2; }, "enemiesLeft is 2 but 1 enemies are still active"},
        {[&] { records[1]->state = STATE_GONE; }, "enemiesLeft is 1 but 0 enemies"},
        {[&] { records[3]->x = nan; }, "record 3 (kind 22) stands or moves at NaN or infinity"},
        {[&] { records[1]->vy = -inf; }, "record 1 (kind 15) stands or moves at NaN"},
        {[&] { currentScene = 13; }, "currentScene 13 is outside the scene table"},
    };
    for (const Case& c : cases) {
        TearDown();
        records.clear();
        SetUp();
        c.breakIt();
        EXPECT_NE(BrokenStageInvariant().find(c.told), std::string::npos)
            << c.told << " / told: " << BrokenStageInvariant();
    }
}

}  // namespace
