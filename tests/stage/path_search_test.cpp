// The path grid and the chasers' path search on small maps built here.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "stage/path_search.h"
#include "stage/stage_files.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;  // (col, row)

Cells AsCells(const std::vector<TileCoord>& path) {
    Cells cells;
    for (const TileCoord& c : path) cells.emplace_back(c.col, c.row);
    return cells;
}

PathNode& Node(int col, int row) { return pathGrid[row * PATH_GRID_SIDE + col]; }

class PathSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(tileMap, 0, sizeof tileMap);
        std::memset(obstacleMap, 0, sizeof obstacleMap);
        BuildPathGrid();
    }
};

TEST_F(PathSearchTest, OpenFieldGoesDiagonalFirst) {
    const Cells expected = {{6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 9}, {11, 9}, {12, 9}};
    EXPECT_EQ(AsCells(FindPath(false, 5, 5, 12, 9)), expected);
    // A second search starts afresh.
    EXPECT_EQ(AsCells(FindPath(true, 5, 5, 12, 9)), expected);
}

TEST_F(PathSearchTest, RequestsOffTheGridOrOnTheStartTouchNothing) {
    FindPath(false, 1, 1, 3, 3);
    const double estimate = Node(2, 2).estimate;
    const bool closed = Node(2, 2).closed;
    const int requests[][4] = {{4, 4, 4, 4}, {-1, 0, 3, 3}, {0, 64, 3, 3}, {0, 0, 64, 3}, {0, 0, 3, -1}};
    for (const auto& r : requests) {
        EXPECT_TRUE(FindPath(false, r[0], r[1], r[2], r[3]).empty());
    }
    EXPECT_EQ(Node(2, 2).estimate, estimate);
    EXPECT_EQ(Node(2, 2).closed, closed);
}

TEST_F(PathSearchTest, NoGridNoPath) {
    delete[] pathGrid;
    pathGrid = nullptr;
    EXPECT_TRUE(FindPath(false, 1, 1, 3, 3).empty());
}

TEST_F(PathSearchTest, ArrowsRefuseOnlyTheStepAgainstThem) {
    struct ArrowCase {
        int tile;
        Cells expected;
        bool leftLinkRemoved;
    };
    const ArrowCase cases[] = {
        // The left step into the arrow is refused; up-left and down-left tie,
        // and up-left was opened first.
        {TILE_SLIDE_RIGHT, {{9, 9}, {8, 10}}, true},
        {TILE_SLIDE_LEFT, {{9, 10}, {8, 10}}, false},
        {TILE_SLIDE_UP, {{9, 10}, {8, 10}}, false},
    };
    for (const ArrowCase& c : cases) {
        SCOPED_TRACE(c.tile);
        tileMap[10][9] = c.tile;
        BuildPathGrid();
        EXPECT_EQ(AsCells(FindPath(false, 10, 10, 8, 10)), c.expected);
        EXPECT_EQ(Node(10, 10).neighbors[3] == nullptr, c.leftLinkRemoved);
        // Removed for good, and the same path comes again.
        EXPECT_EQ(AsCells(FindPath(false, 10, 10, 8, 10)), c.expected);
    }
}

TEST_F(PathSearchTest, PricedCellsGiveNoPath) {
    obstacleMap[9][12] = 1;
    BuildPathGrid();
    EXPECT_TRUE(FindPath(false, 5, 5, 12, 9).empty());  // the goal itself is priced
    EXPECT_EQ(Node(12, 9).cost, 5.0);

    // A wall across the field with a locked door in it: no path until the
    // door is opened and its node priced 0.
    std::memset(obstacleMap, 0, sizeof obstacleMap);
    for (int row = 0; row < MAP_SIZE; ++row) obstacleMap[row][10] = 1;
    obstacleMap[10][10] = 2;
    BuildPathGrid();
    EXPECT_TRUE(FindPath(false, 8, 10, 12, 10).empty());
    Node(10, 10).cost = 0;
    const Cells expected = {{9, 10}, {10, 10}, {11, 10}, {12, 10}};
    EXPECT_EQ(AsCells(FindPath(false, 8, 10, 12, 10)), expected);
}

TEST_F(PathSearchTest, SlipperyFloorIsDearOnlyWhenAvoided) {
    tileMap[10][8] = TILE_SLIDE_DOWN;
    BuildPathGrid();
    const Cells straight = {{9, 10}, {8, 10}};
    EXPECT_TRUE(FindPath(true, 10, 10, 8, 10).empty());  // goal on slippery floor
    EXPECT_EQ(AsCells(FindPath(false, 10, 10, 8, 10)), straight);

    // The start's own price never counts.
    std::memset(tileMap, 0, sizeof tileMap);
    tileMap[10][10] = TILE_SLIDE_RIGHT;
    BuildPathGrid();
    EXPECT_EQ(AsCells(FindPath(true, 10, 10, 8, 10)), straight);
}

TEST_F(PathSearchTest, ParentLoopFromSlipperyStartEndsWithoutPath) {
    // Every step out of the slippery start is dear, so a neighbour first
    // reached from it is later offered a cheaper way by a node it opened
    // itself: the two become each other's parent.
    tileMap[10][10] = TILE_SLIDE_RIGHT;
    BuildPathGrid();
    for (int goalCol : {13, 16, 30}) {
        SCOPED_TRACE(goalCol);
        EXPECT_TRUE(FindPath(true, 10, 10, goalCol, 10).empty());
        bool loop = false;
        for (int i = 0; i < PATH_NODE_COUNT; ++i) {
            const PathNode* p = pathGrid[i].parent;
            if (p != nullptr && p->parent == &pathGrid[i]) loop = true;
        }
        EXPECT_TRUE(loop);
        // Without avoiding slippery floor there is no loop and a path.
        EXPECT_EQ(FindPath(false, 10, 10, goalCol, 10).size(), static_cast<size_t>(goalCol - 10));
    }
}

TEST_F(PathSearchTest, BorderNodesHaveNoLinksOutside) {
    struct BorderCase {
        int col, row;
        bool linked[PATH_SLOT_COUNT];
    };
    const BorderCase cases[] = {
        {63, 20, {true, true, false, true, false, true, true, false}},
        {0, 20, {false, true, true, false, true, false, true, true}},
        {20, 0, {false, false, false, true, true, true, true, true}},
        {20, 63, {true, true, true, true, true, false, false, false}},
        {63, 63, {true, true, false, true, false, false, false, false}},
        {0, 0, {false, false, false, false, true, false, true, true}},
    };
    const int offsets[PATH_SLOT_COUNT][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (const BorderCase& c : cases) {
        for (int slot = 0; slot < PATH_SLOT_COUNT; ++slot) {
            SCOPED_TRACE(testing::Message() << c.col << "," << c.row << " slot " << slot);
            const PathNode* link = Node(c.col, c.row).neighbors[slot];
            ASSERT_EQ(link != nullptr, c.linked[slot]);
            if (link != nullptr) {
                EXPECT_EQ(link, &Node(c.col + offsets[slot][0], c.row + offsets[slot][1]));
            }
        }
    }
    EXPECT_EQ(Node(12, 34).col, 12);
    EXPECT_EQ(Node(12, 34).row, 34);
}

}  // namespace
