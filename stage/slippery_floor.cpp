// Slippery floor carries whoever steps on it along its arrow, a cell at a
// time, and cannot be entered against the arrow; stone shoes let the player
// walk on it and break once it steps off.
#include "stage/slippery_floor.h"

#include "shell/asset_slots.h"
#include "stage/map_cells.h"

namespace {

constexpr double SLIDE_SPEED = 7.5;
constexpr double SIDE_STEP = 5;

bool IsSlippery(int tile) { return tile >= TILE_SLIDE_RIGHT && tile <= TILE_SLIDE_DOWN; }

// The cells of the box from its position, rounded down.
struct BoxCells {
    int c, c2, r, r2;  // left and right columns, top and bottom rows
    int cm, rm;        // the columns and rows of its centre lines
};

BoxCells CellsOf(const GameObject& o) {
    return {FloorCell(o.x),      FloorCell(o.x + 39), FloorCell(o.y),
            FloorCell(o.y + 39), FloorCell(o.x + 20), FloorCell(o.y + 20)};
}

// One step of a running slide, and its end once past the target's edge.
void AdvanceSlide(GameObject& o) {
    const double edge = CELL_PIXELS * (o.slide <= TILE_SLIDE_LEFT ? o.slideTarget.col : o.slideTarget.row);
    bool arrived;
    double* moved;
    switch (o.slide) {
    case TILE_SLIDE_RIGHT:
        o.x += SLIDE_SPEED;
        arrived = o.x >= edge;
        moved = &o.x;
        break;
    case TILE_SLIDE_LEFT:
        o.x -= SLIDE_SPEED;
        arrived = o.x <= edge;
        moved = &o.x;
        break;
    case TILE_SLIDE_UP:
        o.y -= SLIDE_SPEED;
        arrived = o.y <= edge;
        moved = &o.y;
        break;
    default:
        o.y += SLIDE_SPEED;
        arrived = o.y >= edge;
        moved = &o.y;
        break;
    }
    if (!arrived) return;
    // Overshooting onto more of the same arrow keeps the position, so a run of
    // arrow cells is crossed as a chain of slides, one still frame between.
    if (TileAt(FloorCell(o.x), FloorCell(o.y)) != o.slide) *moved = edge;
    o.slide = 0;
    o.tile = {FloorCell(o.x), FloorCell(o.y)};
}

bool Going(int direction, int a, int b, int c) { return direction == a || direction == b || direction == c; }

// An entry against an arrow: the box is put flush against the arrow cell and
// stops, and a diagonal still takes its side step along the cell's edge.
// 1 when refused.
int RefuseEntry(GameObject& o, const BoxCells& b) {
    const int d = o.direction;
    const double left = CELL_PIXELS * b.c;
    const double top = CELL_PIXELS * b.r;
    bool horizontal;
    if (Going(d, DIR_UP_LEFT, DIR_LEFT, DIR_DOWN_LEFT) && TileAt(b.c - 1, b.rm) == TILE_SLIDE_RIGHT &&
        o.x + o.vx <= left) {
        horizontal = true;
    } else if (Going(d, DIR_UP_RIGHT, DIR_RIGHT, DIR_DOWN_RIGHT) && TileAt(b.c + 1, b.rm) == TILE_SLIDE_LEFT &&
               CELL_PIXELS * (b.c + 1) <= o.x + o.vx + CELL_PIXELS) {
        horizontal = true;
    } else if (Going(d, DIR_UP_LEFT, DIR_UP, DIR_UP_RIGHT) && TileAt(b.cm, b.r - 1) == TILE_SLIDE_DOWN &&
               o.y + o.vy <= top) {
        horizontal = false;
    } else if (Going(d, DIR_DOWN_LEFT, DIR_DOWN, DIR_DOWN_RIGHT) && TileAt(b.cm, b.r + 1) == TILE_SLIDE_UP &&
               CELL_PIXELS * (b.r + 1) <= o.y + o.vy + CELL_PIXELS) {
        horizontal = false;
    } else {
        return 0;
    }

    // The side step, guarded only by a true wall (obstacle 1) beside the
    // box's top-left cell as it stood before the snap.
    if (horizontal) {
        if (d == DIR_UP_LEFT || d == DIR_UP_RIGHT) {
            if (ObstacleAt(b.c, b.r - 1) != 1 || o.y - SIDE_STEP > top) o.y -= SIDE_STEP;
            else o.y = top;
        } else if (d == DIR_DOWN_LEFT || d == DIR_DOWN_RIGHT) {
            o.y = ObstacleAt(b.c, b.r + 1) != 1 ? o.y + SIDE_STEP : top;
        }
        o.x = left;
    } else {
        if (d == DIR_UP_RIGHT || d == DIR_DOWN_RIGHT) {
            o.x = ObstacleAt(b.c + 1, b.r) != 1 ? o.x + SIDE_STEP : left;
        } else if (d == DIR_UP_LEFT) {
            // Beside a wall within 5 px of the column's edge x stays put.
            if (ObstacleAt(b.c - 1, b.r) != 1 || o.x - SIDE_STEP > left) o.x -= SIDE_STEP;
        } else if (d == DIR_DOWN_LEFT) {
            if (ObstacleAt(b.c - 1, b.r) != 1 || o.x - SIDE_STEP > left) o.x -= SIDE_STEP;
            else o.x = left;
        }
        o.y = top;
    }
    o.direction = DIR_NONE;
    o.blocked = 1;
    return 1;
}

// A slide starts once the mid-point of an edge of the box lies on an arrow;
// right beats left, left beats up, up beats down. 1 when one starts.
int StartSlide(GameObject& o, const BoxCells& b) {
    const int leftMid = TileAt(b.c, b.rm);
    const int rightMid = TileAt(b.c2, b.rm);
    const int topMid = TileAt(b.cm, b.r);
    const int bottomMid = TileAt(b.cm, b.r2);
    TileCoord target;
    int slide;
    int facing;
    if (rightMid == TILE_SLIDE_RIGHT || leftMid == TILE_SLIDE_RIGHT) {
        slide = TILE_SLIDE_RIGHT;
        facing = FACE_RIGHT;
        target = {TileAt(b.c2, b.r) == TILE_SLIDE_RIGHT ? b.c2 + 1 : b.c + 1, b.r};
    } else if (leftMid == TILE_SLIDE_LEFT || rightMid == TILE_SLIDE_LEFT) {
        slide = TILE_SLIDE_LEFT;
        facing = FACE_LEFT;
        target = {TileAt(b.c, b.r) == TILE_SLIDE_LEFT ? b.c - 1 : b.c2 - 1, b.r};
    } else if (topMid == TILE_SLIDE_UP || bottomMid == TILE_SLIDE_UP) {
        slide = TILE_SLIDE_UP;
        facing = FACE_UP;
        target = {b.c, TileAt(b.c, b.r) == TILE_SLIDE_UP ? b.r - 1 : b.r2 - 1};
    } else if (bottomMid == TILE_SLIDE_DOWN || topMid == TILE_SLIDE_DOWN) {
        slide = TILE_SLIDE_DOWN;
        facing = FACE_DOWN;
        target = {b.c, bottomMid == TILE_SLIDE_DOWN ? b.r2 + 1 : b.r + 1};
    } else {
        return 0;
    }
    // An arrow pointing out of the field carries nobody off it: the slide
    // would end beyond the maps, so it does not start.
    const int ends = slide <= TILE_SLIDE_LEFT ? target.col : target.row;
    if (ends < 0 || ends >= MAP_SIZE) return 0;
    o.slide = slide;
    o.facing = facing;
    o.slideTarget = target;
    return 1;
}

}  // namespace

int UpdateSlide(GameObject* self) {
    GameObject& o = *self;
    if (o.slide != 0) {
        // Shoes put on mid-slide, or the shoes' own mark: the slide is not
        // carried out.
        if (o.heldShoes != nullptr || !IsSlippery(o.slide)) return 0;
        AdvanceSlide(o);
        return 1;
    }
    const BoxCells cells = CellsOf(o);
    if (RefuseEntry(o, cells)) return 1;
    return StartSlide(o, cells);
}

int UpdateStoneShoes(GameObject* player) {
    GameObject& p = *player;
    if (p.heldShoes == nullptr) return 0;
    const BoxCells b = CellsOf(p);
    const bool onSlippery = IsSlippery(TileAt(b.c, b.r)) || IsSlippery(TileAt(b.c, b.r2)) ||
                            IsSlippery(TileAt(b.c2, b.r)) || IsSlippery(TileAt(b.c2, b.r2));
    if (p.slide == 0) {
        if (onSlippery) p.slide = 1;
        return 1;
    }
    if (onSlippery) return 1;
    // Off the slippery floor the shoes break, and the floor under the player
    // counts again in this same frame.
    PlaySoundHandle(soundHandles[SE_BREAK], PLAY_BACKGROUND, 1);
    p.slide = 0;
    p.shoesCode = -1;
    RemoveObject(p.heldShoes);
    p.heldShoes = nullptr;
    return 0;
}
