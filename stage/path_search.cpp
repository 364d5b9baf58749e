// The path grid and the best-first search the chasing enemies plan with. No
// cell is impassable: walls, corners past walls and (for the shooter)
// slippery floor are only priced, and a route that ends up crossing a priced
// cell is no route at all. Only the arrows of slippery floor truly refuse a
// step: an orthogonal step against one.
#include "stage/path_search.h"

#include <algorithm>
#include <cmath>

#include "stage/stage_files.h"

PathNode* pathGrid = nullptr;

namespace {

struct NeighborSlot {
    int rowOffset;
    int colOffset;
    int flankA;  // diagonals: the two orthogonal slots beside the step; -1 otherwise
    int flankB;
    int refusedTile;  // orthogonal steps: the arrow that points back against the step; -1 otherwise
};

const NeighborSlot neighborSlots[PATH_SLOT_COUNT] = {
    {-1, -1, 1, 3, -1},
    {-1, 0, -1, -1, TILE_SLIDE_DOWN},
    {-1, 1, 1, 4, -1},
    {0, -1, -1, -1, TILE_SLIDE_RIGHT},
    {0, 1, -1, -1, TILE_SLIDE_LEFT},
    {1, -1, 3, 6, -1},
    {1, 0, -1, -1, TILE_SLIDE_UP},
    {1, 1, 4, 6, -1},
};

constexpr double OBSTACLE_PRICE = 5.0;
constexpr double SLIPPERY_PRICE = 5.0;
constexpr double STEP_WEIGHT = 5.0;
// The search always counted its steps with the single-precision 0.1.
constexpr double STEP_INCREMENT = 0.1f;
constexpr double UNREACHED = 2147483647.0;

bool InGrid(int col, int row) { return col >= 0 && col < PATH_GRID_SIDE && row >= 0 && row < PATH_GRID_SIDE; }

bool IsSlippery(int tileCode) { return tileCode >= TILE_SLIDE_RIGHT && tileCode <= TILE_SLIDE_DOWN; }

// Distances between cells were always kept in single precision.
double CellDistance(int col1, int row1, int col2, int row2) {
    const double dc = col1 - col2;
    const double dr = row1 - row2;
    return static_cast<float>(std::sqrt(dc * dc + dr * dr));
}

PathNode* NodeAt(int col, int row) { return &pathGrid[row * PATH_GRID_SIDE + col]; }

// The open list is an ordered list from which the first node of the smallest
// estimate is taken. Nodes are only ever appended to it and keep their order,
// so that node is the one of the smallest (estimate, order of opening): a heap
// on that pair takes the same nodes in the same order without scanning the
// whole list for each of them, which a search over the whole grid needs.
class OpenList {
public:
    void Clear() {
        heap.clear();
        opened = 0;
    }
    bool Empty() const { return heap.empty(); }

    void Push(PathNode* node) {
        const int id = Id(node);
        openOrder[id] = opened++;
        heap.push_back(node);
        SiftUp(heap.size() - 1);
    }

    PathNode* PopFirst() {
        PathNode* first = heap.front();
        heap.front() = heap.back();
        heap.pop_back();
        if (!heap.empty()) {
            heapSlot[Id(heap.front())] = 0;
            SiftDown(0);
        }
        return first;
    }

    // The node's estimate has just been lowered.
    void Lowered(PathNode* node) { SiftUp(heapSlot[Id(node)]); }

private:
    static int Id(const PathNode* node) { return static_cast<int>(node - pathGrid); }

    bool Before(const PathNode* a, const PathNode* b) const {
        if (a->estimate != b->estimate) return a->estimate < b->estimate;
        return openOrder[Id(a)] < openOrder[Id(b)];
    }

    void Place(size_t slot, PathNode* node) {
        heap[slot] = node;
        heapSlot[Id(node)] = slot;
    }

    void SiftUp(size_t slot) {
        PathNode* node = heap[slot];
        while (slot > 0) {
            const size_t parent = (slot - 1) / 2;
            if (!Before(node, heap[parent])) break;
            Place(slot, heap[parent]);
            slot = parent;
        }
        Place(slot, node);
    }

    void SiftDown(size_t slot) {
        PathNode* node = heap[slot];
        for (;;) {
            size_t child = 2 * slot + 1;
            if (child >= heap.size()) break;
            if (child + 1 < heap.size() && Before(heap[child + 1], heap[child])) ++child;
            if (!Before(heap[child], node)) break;
            Place(slot, heap[child]);
            slot = child;
        }
        Place(slot, node);
    }

    std::vector<PathNode*> heap;
    int opened = 0;
    int openOrder[PATH_NODE_COUNT];
    size_t heapSlot[PATH_NODE_COUNT];
};

void OfferNeighbor(PathNode* current, int slot, int goalCol, int goalRow, OpenList& openList) {
    const NeighborSlot& s = neighborSlots[slot];
    PathNode* neighbor = current->neighbors[slot];
    int cornerPrice = 0;
    if (s.refusedTile >= 0) {
        if (neighbor->tileCode == s.refusedTile) {
            // The arrow never changes during a stage: refuse the step for good.
            current->neighbors[slot] = nullptr;
            return;
        }
    } else {
        const PathNode* a = current->neighbors[s.flankA];
        const PathNode* b = current->neighbors[s.flankB];
        cornerPrice = static_cast<int>((a ? a->cost : 0.0) + (b ? b->cost : 0.0));
    }
    const double newSteps = current->steps + STEP_INCREMENT;
    const double stepLength = CellDistance(current->col, current->row, neighbor->col, neighbor->row);
    const double toGoal = CellDistance(neighbor->col, neighbor->row, goalCol, goalRow);
    const double newEstimate =
        (neighbor->cost + current->extraCost + cornerPrice) * STEP_WEIGHT * stepLength + (toGoal + newSteps);
    if (neighbor->open || neighbor->closed) {
        // A closed node may still be improved, but it is not expanded again.
        if (newEstimate < neighbor->estimate) {
            neighbor->estimate = newEstimate;
            neighbor->steps = newSteps;
            neighbor->parent = current;
            if (neighbor->open) openList.Lowered(neighbor);
        }
        return;
    }
    neighbor->estimate = newEstimate;
    neighbor->steps = newSteps;
    neighbor->parent = current;
    neighbor->open = true;
    openList.Push(neighbor);
}

std::vector<TileCoord> TracePath(const PathNode* goal, int startCol, int startRow) {
    std::vector<TileCoord> path;
    double price = 0;
    const PathNode* node = goal;
    // Improving a closed node can make two nodes each other's parent; a walk
    // longer than the grid has nodes is such a loop, and gives no path.
    for (int walked = 0; node->col != startCol || node->row != startRow; ++walked) {
        if (walked >= PATH_NODE_COUNT) return {};
        path.push_back(TileCoord{node->col, node->row});
        price += node->cost + node->extraCost;
        node = node->parent;
        if (node == nullptr) return {};
    }
    if (price != 0) return {};
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

void BuildPathGrid() {
    // Each build starts from a grid of zeroed nodes; the storage itself is
    // kept from one build to the next.
    if (pathGrid == nullptr) pathGrid = new PathNode[PATH_NODE_COUNT];
    std::fill(pathGrid, pathGrid + PATH_NODE_COUNT, PathNode{});
    for (int row = 0; row < PATH_GRID_SIDE; ++row) {
        for (int col = 0; col < PATH_GRID_SIDE; ++col) {
            PathNode* node = NodeAt(col, row);
            node->col = col;
            node->row = row;
            node->cost = obstacleMap[row][col] * OBSTACLE_PRICE;
            node->tileCode = tileMap[row][col];
        }
    }
    for (PathNode* node = pathGrid; node != pathGrid + PATH_NODE_COUNT; ++node) {
        for (int slot = 0; slot < PATH_SLOT_COUNT; ++slot) {
            const int col = node->col + neighborSlots[slot].colOffset;
            const int row = node->row + neighborSlots[slot].rowOffset;
            node->neighbors[slot] = InGrid(col, row) ? NodeAt(col, row) : nullptr;
        }
    }
}

std::vector<TileCoord> FindPath(bool avoidSlippery, int startCol, int startRow, int goalCol, int goalRow) {
    if (pathGrid == nullptr) return {};
    if (!InGrid(startCol, startRow) || !InGrid(goalCol, goalRow)) return {};
    if (startCol == goalCol && startRow == goalRow) return {};

    for (PathNode* node = pathGrid; node != pathGrid + PATH_NODE_COUNT; ++node) {
        node->estimate = UNREACHED;
        node->steps = UNREACHED;
        node->open = false;
        node->closed = false;
        node->extraCost = 0;
    }
    PathNode* start = NodeAt(startCol, startRow);
    start->steps = 0;
    start->estimate = CellDistance(startCol, startRow, goalCol, goalRow);
    start->open = true;

    // Ties go to the node opened first.
    static OpenList openList;
    openList.Clear();
    openList.Push(start);
    while (!openList.Empty()) {
        PathNode* current = openList.PopFirst();
        current->extraCost = avoidSlippery && IsSlippery(current->tileCode) ? SLIPPERY_PRICE : 0.0;
        current->open = false;
        if (current->col == goalCol && current->row == goalRow) return TracePath(current, startCol, startRow);
        for (int slot = 0; slot < PATH_SLOT_COUNT; ++slot) {
            if (current->neighbors[slot] != nullptr) OfferNeighbor(current, slot, goalCol, goalRow, openList);
        }
        current->closed = true;
    }
    // Nothing left to expand: the goal cannot be reached at all.
    return {};
}
