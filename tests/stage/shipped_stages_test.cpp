// The twelve stages as shipped keep the rules every stage is made by: a
// walled field, one player, one sealed exit with the stairs behind it, the
// weapon of every enemy on the field, a locked door for every key.
#include <map>
#include <set>
#include <vector>

#include "stage/map_cells.h"
#include "stage_fixture.h"

namespace {

class ShippedStageTest : public StageSceneTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        StageSceneTest::SetUp();
        const std::filesystem::path shipped = KELVARA_SOURCE_DIR "/data";
        char names[3][40];
        std::snprintf(names[0], sizeof names[0], "map/MapData%02d.txt", GetParam());
        std::snprintf(names[1], sizeof names[1], "map/JMapData%02d.txt", GetParam());
        std::snprintf(names[2], sizeof names[2], "object/ObjectData%02d.txt", GetParam());
        for (const char* file : names) {
            std::filesystem::create_directories((root() / "data" / file).parent_path());
            std::filesystem::copy_file(shipped / file, root() / "data" / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        currentStage = GetParam();
        currentScene = SCENE_STAGE_LOAD;
        logBefore = Log().size();
        SceneStageLoad();
        ASSERT_EQ(currentScene, SCENE_STAGE_INTRO);
    }

    static std::string Log() {
        std::ifstream in(root() / "Log.txt");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    size_t logBefore = 0;

    // Cells the player could reach from the start, walking free cells and
    // taken on by warps; arrows count as floor, so this reaches at least as
    // far as play does.
    static std::set<std::pair<int, int>> Reach() {
        std::map<std::pair<int, int>, std::pair<int, int>> warps;
        for (GameObject* o = objectListHead; o; o = o->next)
            if (o->kind == WORP0 || o->kind == WORP1)
                warps[{o->tile.col, o->tile.row}] = {int(o->warpX) / 40, int(o->warpY) / 40};
        std::set<std::pair<int, int>> seen = {{playerObject->tile.col, playerObject->tile.row}};
        std::vector<std::pair<int, int>> open(seen.begin(), seen.end());
        auto visit = [&](int col, int row) {
            if (CellInMap(col, row) && obstacleMap[row][col] == 0 && seen.insert({col, row}).second)
                open.push_back({col, row});
        };
        while (!open.empty()) {
            const auto [col, row] = open.back();
            open.pop_back();
            if (warps.count({col, row})) visit(warps[{col, row}].first, warps[{col, row}].second);
            visit(col + 1, row);
            visit(col - 1, row);
            visit(col, row + 1);
            visit(col, row - 1);
        }
        return seen;
    }
};

TEST_P(ShippedStageTest, KeepsTheRulesOfEveryStage) {
    std::map<int, int> count;
    int keys = 0;
    for (GameObject* o = objectListHead; o; o = o->next) {
        ++count[o->kind];
        keys += o->hasKey;
        EXPECT_TRUE(CellInMap(o->tile.col, o->tile.row)) << o->kind;
        if (o->kind == DOOR0 || o->kind == DOOR1 || o->kind == BARRICADE) {
            EXPECT_EQ(obstacleMap[o->tile.row][o->tile.col], 1)
                << o->kind << " at " << o->tile.col << "," << o->tile.row;
        }
    }
    EXPECT_EQ(count[PLAYER], 1);
    EXPECT_EQ(count[DOOR0], 1);
    EXPECT_EQ(count[STAIRS], 1);
    EXPECT_GE(enemiesLeft, GetParam() == 12 ? 12 : 2);
    EXPECT_EQ(keys, count[DOOR1]);
    for (int k = 0; k <= 6; ++k) {
        if (count[ENEMY00 + k] > 0) {
            EXPECT_GE(count[ITEM00 + k], 1) << "the weapon of ENEMY0" << k;
        }
        EXPECT_LE(count[ITEM00 + k], count[ENEMY00 + k]) << "a spare ITEM0" << k << " could never be put down";
    }

    // The outer ring is an obstacle all round, drawn as wall only where a
    // room's floor touches it and as the void elsewhere.
    constexpr int VOID_TILE = 7;
    for (int i = 0; i < 64; ++i)
        for (const auto& [row, col] : {std::pair{0, i}, {63, i}, {i, 0}, {i, 63}}) {
            EXPECT_TRUE(tileMap[row][col] == TILE_WALL || tileMap[row][col] == VOID_TILE) << col << "," << row;
            EXPECT_NE(obstacleMap[row][col], 0) << col << "," << row;
        }
    // Every wall drawn bounds something: no lone or doubled wall lines.
    for (int row = 0; row < 64; ++row)
        for (int col = 0; col < 64; ++col) {
            if (tileMap[row][col] != TILE_WALL) continue;
            bool bounds = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc)
                    bounds = bounds || (CellInMap(col + dc, row + dr) && tileMap[row + dr][col + dc] != TILE_WALL);
            EXPECT_TRUE(bounds) << "wall bounding nothing at " << col << "," << row;
        }
    for (int row = 0; row < 64; ++row)
        for (int col = 0; col < 64; ++col)
            if (obstacleMap[row][col] == 0) {
                EXPECT_LT(tileMap[row][col], 7) << "free cell not drawn at " << col << "," << row;
            }

    // The stairs lie behind the seal: out of reach with every door and
    // barricade opened but the seal, in reach once it breaks.
    const GameObject* stairs = Find(STAIRS);
    for (GameObject* o = objectListHead; o; o = o->next)
        if (o->kind == DOOR1 || o->kind == BARRICADE) obstacleMap[o->tile.row][o->tile.col] = 0;
    EXPECT_FALSE(Reach().count({stairs->tile.col, stairs->tile.row}));
    obstacleMap[sealedDoor->tile.row][sealedDoor->tile.col] = 0;
    EXPECT_TRUE(Reach().count({stairs->tile.col, stairs->tile.row}));

    if (GetParam() == 12) {
        // Where the hidden warp appears and where it leads: free floor.
        for (int row : {15, 19}) {
            EXPECT_EQ(obstacleMap[row][16], 0);
            EXPECT_EQ(tileMap[row][16], TILE_FLOOR);
            for (GameObject* o = objectListHead; o; o = o->next) {
                EXPECT_FALSE(o->tile.col == 16 && o->tile.row == row) << o->kind;
            }
        }
    }
}

// Every line of every file as the stage is drawn: nothing short, no
// stray kind, one player. Log.txt tells of none of the slips it would name.
TEST_P(ShippedStageTest, ReadsWithoutALineInTheLog) {
    const std::string told = Log().substr(logBefore);
    EXPECT_EQ(told.find("Stage file"), std::string::npos) << told;
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedStageTest, ::testing::Range(1, 13),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Stage" + std::to_string(info.param);
                         });

}  // namespace
