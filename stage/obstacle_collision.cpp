// Keeping the player's box out of blocked cells after a free move, lining it
// up with an open lane it pushes toward, and sliding it along a wall.
#include "stage/obstacle_collision.h"

#include <cmath>

#include "stage/map_cells.h"

namespace {

// The collision counts cells toward zero, so a box reaching less than 1 px
// into a cell does not touch it.
int Cell(double v) { return static_cast<int>(v / CELL_PIXELS); }

bool Blocked(int row, int col) { return ObstacleAt(col, row) != 0; }

// A lane is open when nothing stands in it and its slippery floor, if any,
// does not carry against the way in, unless stone shoes hold the player.
bool LaneOpen(const GameObject* player, int row, int col, int againstTile) {
    return ObstacleAt(col, row) == 0 && (TileAt(col, row) != againstTile || player->heldShoes != nullptr);
}

struct Box {
    int cL, cR, rT, rB;
};

Box BoxAt(double x, double y) { return {Cell(x), Cell(x + 39), Cell(y), Cell(y + 39)}; }

}  // namespace

void CollideWithObstacles(GameObject* player) {
    GameObject& p = *player;
    const Box box = BoxAt(p.x, p.y);
    const Box before = BoxAt(p.prevX, p.prevY);
    const bool up = p.prevY > p.y;
    const bool down = p.prevY < p.y;
    const bool left = p.prevX > p.x;
    const bool right = p.prevX < p.x;
    if (!up && !down && !left && !right) return;

    auto verticalSnap = [&] {
        p.y = CELL_PIXELS * (up ? box.rT + 1 : box.rB - 1);
        p.blocked = 1;
    };
    auto horizontalSnap = [&] {
        p.x = CELL_PIXELS * (left ? box.cL + 1 : box.cR - 1);
        p.blocked = 1;
    };

    // A straight move stops dead against either cell of its leading edge.
    if (!(up || down)) {
        const int col = left ? box.cL : box.cR;
        if (Blocked(box.rT, col) || Blocked(box.rB, col)) {
            horizontalSnap();
            p.wallContact = CONTACT_BLOCKED;
        }
        return;
    }
    if (!(left || right)) {
        const int row = up ? box.rT : box.rB;
        if (Blocked(row, box.cL) || Blocked(row, box.cR)) {
            verticalSnap();
            p.wallContact = CONTACT_BLOCKED;
        }
        return;
    }

    // A diagonal: the leading row and column where the box advances, the
    // trailing ones behind, and the way along the wall each stop leaves open.
    const int leadRow = up ? box.rT : box.rB;
    const int trailRow = up ? box.rB : box.rT;
    const int leadCol = left ? box.cL : box.cR;
    const int trailCol = left ? box.cR : box.cL;
    const WallContact stoppedSideways = up ? CONTACT_SLIDE_UP : CONTACT_SLIDE_DOWN;
    const WallContact stoppedVertically = left ? CONTACT_SLIDE_LEFT : CONTACT_SLIDE_RIGHT;
    const bool downLeft = down && left;

    if (!Blocked(leadRow, leadCol)) {
        if (Blocked(leadRow, trailCol)) {
            verticalSnap();
            p.wallContact = stoppedVertically;
        } else if (Blocked(trailRow, leadCol)) {
            horizontalSnap();
            p.wallContact = stoppedSideways;
        }
        return;
    }

    p.blocked = 1;
    if (before.rT == before.rB) {
        // The leading row under the previous box; down-left looks under the
        // moved box, whose first cell is the blocked corner itself, so it
        // always takes the vertical stop.
        const bool sideFree = downLeft ? !Blocked(leadRow, box.cL) && !Blocked(leadRow, box.cR)
                                       : !Blocked(leadRow, before.cL) && !Blocked(leadRow, before.cR);
        if (sideFree) {
            horizontalSnap();
            p.wallContact = stoppedSideways;
            return;
        }
        verticalSnap();
        p.wallContact = stoppedVertically;
        const int row = Cell(p.y);
        bool rowBlocked;
        if (up && left) rowBlocked = Blocked(row, box.cL);
        else if (up) rowBlocked = Blocked(row, box.cL + 1) || Blocked(row, box.cL);  // cL + 1, not cR
        else if (left) rowBlocked = Blocked(row, box.cL);
        else rowBlocked = Blocked(row, box.cL) || Blocked(row, box.cR);
        if (rowBlocked) {
            horizontalSnap();
            p.wallContact = downLeft ? CONTACT_SLIDE_DOWN : CONTACT_BLOCKED;
        }
        return;
    }

    // The previous box spanned two rows.
    if (!Blocked(before.rT, leadCol) && !Blocked(before.rB, leadCol)) {
        verticalSnap();
        p.wallContact = stoppedVertically;
        return;
    }
    horizontalSnap();
    p.wallContact = stoppedSideways;
    if (Blocked(leadRow, Cell(p.x))) {
        verticalSnap();
        p.wallContact = CONTACT_BLOCKED;
    }
}

void RealignToOpening(GameObject* player) {
    GameObject& p = *player;
    if (p.blocked != 1) return;
    // The lane holding the box's centre, so the box is never more than 20 px
    // off its line; the integer division drops the remainder toward zero.
    const int col = static_cast<int>(std::floor(p.x + 20)) / CELL_PIXELS;
    const int row = static_cast<int>(std::floor(p.y + 20)) / CELL_PIXELS;
    const double dy = std::fabs(CELL_PIXELS * row - p.y);
    const double dx = std::fabs(CELL_PIXELS * col - p.x);
    const int d = p.direction;
    // A straight push realigns from anywhere in the lane, a diagonal only
    // from within 5 px of its line; a box on the line is left alone.
    const bool straightY = dy > 0 && dy <= 20;
    const bool diagonalY = dy > 0 && dy < 5;
    const bool straightX = dx > 0 && dx <= 20;
    const bool diagonalX = dx > 0 && dx < 5;

    int toward = DIR_NONE;
    if (((d == DIR_LEFT && straightY) || ((d == DIR_UP_LEFT || d == DIR_DOWN_LEFT) && diagonalY)) &&
        LaneOpen(player, row, col - 1, TILE_SLIDE_RIGHT)) {
        toward = DIR_LEFT;
    } else if (((d == DIR_RIGHT && straightY) || ((d == DIR_UP_RIGHT || d == DIR_DOWN_RIGHT) && diagonalY)) &&
               LaneOpen(player, row, col + 1, TILE_SLIDE_LEFT)) {
        toward = DIR_RIGHT;
    } else if (((d == DIR_UP && straightX) || ((d == DIR_UP_LEFT || d == DIR_UP_RIGHT) && diagonalX)) &&
               LaneOpen(player, row - 1, col, TILE_SLIDE_DOWN)) {
        toward = DIR_UP;
    } else if (((d == DIR_DOWN && straightX) || ((d == DIR_DOWN_LEFT || d == DIR_DOWN_RIGHT) && diagonalX)) &&
               LaneOpen(player, row + 1, col, TILE_SLIDE_UP)) {
        toward = DIR_DOWN;
    }
    switch (toward) {
    case DIR_LEFT:
        p.y = CELL_PIXELS * row;
        p.x -= 5;
        break;
    case DIR_RIGHT:
        p.y = CELL_PIXELS * row;
        p.x += 5;
        break;
    case DIR_UP:
        p.x = CELL_PIXELS * col;
        p.y -= 5;
        break;
    case DIR_DOWN:
        p.x = CELL_PIXELS * col;
        p.y += 5;
        break;
    default: return;
    }
    p.direction = toward;
    p.blocked = 0;
    p.wallContact = CONTACT_NONE;
}

void SlideAlongWall(GameObject* player) {
    GameObject& p = *player;
    const int d = p.direction;
    switch (p.wallContact) {
    case CONTACT_SLIDE_LEFT:
    case CONTACT_SLIDE_UP:
    case CONTACT_SLIDE_RIGHT:
    case CONTACT_SLIDE_DOWN: {
        // Either diagonal that holds the wall's free way slides along it.
        static const int slideInputs[4][2] = {{DIR_UP_LEFT, DIR_DOWN_LEFT},
                                              {DIR_UP_LEFT, DIR_UP_RIGHT},
                                              {DIR_UP_RIGHT, DIR_DOWN_RIGHT},
                                              {DIR_DOWN_LEFT, DIR_DOWN_RIGHT}};
        static const double slideVelocity[4][2] = {{-5, 0}, {0, -5}, {5, 0}, {0, 5}};
        const int i = p.wallContact - CONTACT_SLIDE_LEFT;
        if (d == slideInputs[i][0] || d == slideInputs[i][1]) {
            p.vx = slideVelocity[i][0];
            p.vy = slideVelocity[i][1];
        } else {
            p.blocked = 0;
            p.wallContact = CONTACT_NONE;
        }
        break;
    }
    default:
        // Held against a dead stop the player stands; any change lets it go.
        p.vx = 0;
        p.vy = 0;
        if (d != p.prevDirection) {
            p.blocked = 0;
            p.wallContact = CONTACT_NONE;
        }
        break;
    }
    p.prevDirection = d;
}
