// The path grid and the chasers' path search on small maps built here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "stage/path_search.h"
#include "stage/stage_files.h"

namespace {

using Cells = std::vector<std::pair<int, int>>;  // (col, row)

// Turns a found path into (col, row) pairs in path order, so it can be compared with the expected
// lists.
Cells AsCells(const std::vector<TileCoord>& path) {
    Cells cells;
    for (const TileCoord& c : path) cells.emplace_back(c.col, c.row);
    return cells;
}

// pathGrid is row-major with PATH_GRID_SIDE nodes per row, so (col, row) sits at row * side + col.
PathNode& Node(int col, int row) { return pathGrid[row * PATH_GRID_SIDE + col]; }

class PathSearchTest : public ::testing::Test {
protected:
    // Both maps are cleared and the grid rebuilt before each test, so every test starts from an
    // open field.
    void SetUp() override {
        std::memset(tileMap, 0, sizeof tileMap);
        std::memset(obstacleMap, 0, sizeof obstacleMap);
        BuildPathGrid();
    }
};

// From (5, 5) to (12, 9) the path takes four diagonal steps to (9, 9) and then three straight
// ones. It leaves out the start and ends on the goal.
TEST_F(PathSearchTest, OpenFieldGoesDiagonalFirst) {
    const Cells expected = {{6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 9}, {11, 9}, {12, 9}};
    EXPECT_EQ(AsCells(FindPath(false, 5, 5, 12, 9)), expected);
    // A second search starts afresh.
    EXPECT_EQ(AsCells(FindPath(true, 5, 5, 12, 9)), expected);
}

// After a real search, a request whose start equals its goal, or that has any coordinate outside 0
// to 63, returns empty. It also leaves node (2, 2)'s estimate and closed flag as the earlier
// search left them.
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

// Slot 3 is the (-1, 0) neighbour, the step left from (10, 10) into the arrow cell at row 10,
// column 9.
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
        // Row 10, column 9 is the cell directly left of the start (10, 10).
        tileMap[10][9] = c.tile;
        BuildPathGrid();
        EXPECT_EQ(AsCells(FindPath(false, 10, 10, 8, 10)), c.expected);
        EXPECT_EQ(Node(10, 10).neighbors[3] == nullptr, c.leftLinkRemoved);
        // Removed for good, and the same path comes again.
        EXPECT_EQ(AsCells(FindPath(false, 10, 10, 8, 10)), c.expected);
    }
}

// Obstacle value 1 prices the goal node at 5, and a path through any priced node is given up.
TEST_F(PathSearchTest, PricedCellsGiveNoPath) {
    obstacleMap[9][12] = 1;
    BuildPathGrid();
    EXPECT_TRUE(FindPath(false, 5, 5, 12, 9).empty());  // the goal itself is priced
    EXPECT_EQ(Node(12, 9).cost, 5.0);

    // A wall across the field with a locked door in it: no path until the
    // door is opened and its node priced 0.
    std::memset(obstacleMap, 0, sizeof obstacleMap);
    // Column 10 is walled in every row, and the door at row 10 holds 2, so it is priced 10.
    // Setting that node's cost to 0 without rebuilding the grid opens the way.
    for (int row = 0; row < MAP_SIZE; ++row) obstacleMap[row][10] = 1;
    obstacleMap[10][10] = 2;
    BuildPathGrid();
    EXPECT_TRUE(FindPath(false, 8, 10, 12, 10).empty());
    Node(10, 10).cost = 0;
    const Cells expected = {{9, 10}, {10, 10}, {11, 10}, {12, 10}};
    EXPECT_EQ(AsCells(FindPath(false, 8, 10, 12, 10)), expected);
}

// With avoidance on, the slippery goal adds its extra price and no path is returned. Without
// avoidance the same goal is reached in two straight steps.
TEST_F(PathSearchTest, SlipperyFloorIsDearOnlyWhenAvoided) {
    tileMap[10][8] = TILE_SLIDE_DOWN;
    BuildPathGrid();
    const Cells straight = {{9, 10}, {8, 10}};
    EXPECT_TRUE(FindPath(true, 10, 10, 8, 10).empty());  // goal on slippery floor
    EXPECT_EQ(AsCells(FindPath(false, 10, 10, 8, 10)), straight);

    // The start's own price never counts.
    std::memset(tileMap, 0, sizeof tileMap);
    // The start is slippery here, yet the straight path is still returned, because the path's
    // price is summed only from the nodes after the start.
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
    // Goals 3, 6 and 20 columns away all end in the same parent loop.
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

// Slots follow the offsets below, so on column 63 the three slots with +1 column are unlinked, and
// on row 0 the three with -1 row.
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

// The search written the plain way, over its own copy of the maps: an open
// list scanned from the front for the first smallest estimate.
struct PlainNode {
    // estimate orders the open list. steps grows by 0.1 per step. cost is the obstacle value times
    // 5, and extraCost is the slippery price set when a node is taken.
    int col, row;
    double estimate, steps, cost, extraCost;
    bool open, closed, linked[8];
    int tileCode, parent;
};

Cells PlainSearch(bool avoidSlippery, int sc, int sr, int gc, int gr) {
    static const int offsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    // For each diagonal slot these are the two straight slots beside it, whose costs add a corner
    // price. The -1 pairs belong to straight slots and are never read.
    static const int flanks[8][2] = {{1, 3}, {-1, -1}, {1, 4}, {-1, -1}, {-1, -1}, {3, 6}, {-1, -1}, {4, 6}};
    // A straight step is refused into the arrow pointing back against it, for example slot 3, a
    // step left, into TILE_SLIDE_RIGHT.
    static const int refused[8] = {-1, TILE_SLIDE_DOWN, -1, TILE_SLIDE_RIGHT, TILE_SLIDE_LEFT, -1, TILE_SLIDE_UP, -1};
    // The distance is rounded to float precision and widened again, so estimates carry float
    // rounding.
    auto distance = [](int c1, int r1, int c2, int r2) {
        return static_cast<double>(
            static_cast<float>(std::sqrt(double((c1 - c2) * (c1 - c2) + (r1 - r2) * (r1 - r2)))));
    };
    static std::vector<PlainNode> nodes(PATH_NODE_COUNT);
    for (int i = 0; i < PATH_NODE_COUNT; ++i) {
        PlainNode& n = nodes[i];
        // Every call rewrites each entry of the static vector: estimate and steps start at
        // 2147483647, and parent starts at -1.
        n = PlainNode{i % 64, i / 64, 2147483647.0, 2147483647.0, obstacleMap[i / 64][i % 64] * 5.0,
                      0,      false,  false,        {},           tileMap[i / 64][i % 64],
                      -1};
        for (int s = 0; s < 8; ++s) {
            const int c = n.col + offsets[s][0], r = n.row + offsets[s][1];
            n.linked[s] = c >= 0 && c < 64 && r >= 0 && r < 64;
        }
    }
    auto at = [](int c, int r) { return r * 64 + c; };
    std::vector<int> open = {at(sc, sr)};
    nodes[open[0]].steps = 0;
    nodes[open[0]].estimate = distance(sc, sr, gc, gr);
    nodes[open[0]].open = true;
    while (!open.empty()) {
        size_t best = 0;
        // The strict < keeps the earliest-opened node among equal estimates, the tie rule the
        // arrow test relies on.
        for (size_t i = 1; i < open.size(); ++i) {
            if (nodes[open[i]].estimate < nodes[open[best]].estimate) best = i;
        }
        const int id = open[best];
        PlainNode& cur = nodes[id];
        // Tile codes 3 to 6 cost 5 more when avoiding. The price is fixed when the node is taken
        // and then charged on every step out of it.
        cur.extraCost = avoidSlippery && cur.tileCode >= 3 && cur.tileCode <= 6 ? 5.0 : 0.0;
        open.erase(open.begin() + static_cast<long>(best));
        cur.open = false;
        if (cur.col == gc && cur.row == gr) {
            Cells path;
            double price = 0;
            // The walk follows parents back to the start. More steps than there are nodes means a
            // parent loop, and then no path. The start's own price is never added.
            for (int n = id, walked = 0; n != at(sc, sr); n = nodes[n].parent, ++walked) {
                if (walked > PATH_NODE_COUNT) return {};
                path.emplace(path.begin(), nodes[n].col, nodes[n].row);
                price += nodes[n].cost + nodes[n].extraCost;
            }
            return price == 0 ? path : Cells{};
        }
        for (int s = 0; s < 8; ++s) {
            if (!cur.linked[s]) continue;
            const int nid = at(cur.col + offsets[s][0], cur.row + offsets[s][1]);
            PlainNode& nb = nodes[nid];
            int corner = 0;
            // A refused straight step unlinks that slot for good, as the arrow test checks. A
            // diagonal step instead adds the truncated sum of its two flanks' costs.
            if (refused[s] >= 0) {
                if (nb.tileCode == refused[s]) {
                    cur.linked[s] = false;
                    continue;
                }
            } else {
                double sum = 0;
                for (int f : flanks[s]) {
                    if (cur.linked[f]) sum += nodes[at(cur.col + offsets[f][0], cur.row + offsets[f][1])].cost;
                }
                corner = static_cast<int>(sum);
            }
            const double steps = cur.steps + static_cast<double>(0.1f);
            // On an open field from (5, 5) toward (12, 9), the diagonal to (6, 6) scores √45 ≈
            // 6.71 + 0.1. The step right to (6, 5) scores √52 ≈ 7.21 + 0.1, so the diagonal is
            // taken first.
            const double estimate =
                (nb.cost + cur.extraCost + corner) * 5 * distance(cur.col, cur.row, nb.col, nb.row) +
                (distance(nb.col, nb.row, gc, gr) + steps);
            // A closed node can be improved too: it gets a new parent but is not reopened, and
            // that is how the parent loop forms.
            if (nb.open || nb.closed) {
                if (estimate < nb.estimate) {
                    nb.estimate = estimate;
                    nb.steps = steps;
                    nb.parent = id;
                }
            } else {
                nb.estimate = estimate;
                nb.steps = steps;
                nb.parent = id;
                nb.open = true;
                open.push_back(nid);
            }
        }
        cur.closed = true;
    }
    return {};
}

TEST_F(PathSearchTest, TakesNodesInTheOrderOfAPlainOrderedList) {
    // The fixed seed makes every run draw the same twelve fields and searches.
    std::mt19937 random(20240607);
    int found = 0;
    for (int stage = 0; stage < 12; ++stage) {
        for (int row = 0; row < MAP_SIZE; ++row) {
            for (int col = 0; col < MAP_SIZE; ++col) {
                const unsigned roll = random() % 100;
                // About 12% of cells get an obstacle from 1 to 9, and about 15% get a tile code
                // from 3 to 6.
                obstacleMap[row][col] = roll < 12 ? 1 + static_cast<int>(random() % 9) : 0;
                tileMap[row][col] = roll >= 85 ? 3 + static_cast<int>(random() % 4) : 0;
            }
        }
        BuildPathGrid();
        for (int search = 0; search < 40; ++search) {
            const int sc = random() % 64, sr = random() % 64;
            // Mostly near goals, as the chasers ask, and some far ones.
            const int reach = search % 4 == 0 ? 64 : 12;
            // Clamping keeps the goal inside 0 to 63.
            const int gc = std::clamp(sc + static_cast<int>(random() % (2 * reach)) - reach, 0, 63);
            const int gr = std::clamp(sr + static_cast<int>(random() % (2 * reach)) - reach, 0, 63);
            const bool avoid = search % 2 == 1;
            SCOPED_TRACE(testing::Message() << "stage " << stage << " " << sc << "," << sr << " -> " << gc << "," << gr
                                            << (avoid ? " avoiding" : ""));
            // A start equal to its goal is expected to give nothing, as the rejection test shows,
            // so PlainSearch is not asked.
            const Cells expected = sc == gc && sr == gr ? Cells{} : PlainSearch(avoid, sc, sr, gc, gr);
            ASSERT_EQ(AsCells(FindPath(avoid, sc, sr, gc, gr)), expected);
            found += expected.empty() ? 0 : 1;
        }
    }
    EXPECT_GT(found, 100);  // the comparison covers real paths, not only empty ones
}

}  // namespace
