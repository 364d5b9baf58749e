// Riding on the wall slide: an opening the player has all but reached turns
// it in, lined up exactly; a wall across the slide stops it flush.
#include "stage/corner_assist.h"

#include "stage/map_cells.h"
#include "stage/obstacle_collision.h"

namespace {

// One input on one wall: where it may turn and where it must stop.
struct CornerRule {
    int openRow, openCol;
    int barringTile;  // slippery floor carrying against the turn
    double gap;       // how far the box still lies from the opening's line
    double turnVx, turnVy;
    int stopRow, stopCol;
    double stopVx, stopVy;
};

}  // namespace

void AssistCorner(GameObject* player) {
    GameObject& p = *player;
    // Everything from the position and the slide velocity on entry, before
    // any of it is written.
    const double x = p.x;
    const double y = p.y;
    const int c = FloorCell(x);
    const int c2 = FloorCell(x + 39);
    const int r = FloorCell(y);
    const int r2 = FloorCell(y + 39);
    const int cl = FloorCell(x + p.vx);
    const int cr = FloorCell(x + p.vx + 39);
    const int rt = FloorCell(y + p.vy);
    const int rb = FloorCell(y + p.vy + 39);
    const double left = CELL_PIXELS * c;
    const double right = CELL_PIXELS * c2;
    const double top = CELL_PIXELS * r;
    const double bottom = CELL_PIXELS * r2;
    const int d = p.direction;

    CornerRule rule;
    switch (p.wallContact) {
    case CONTACT_SLIDE_LEFT:
        if (d != DIR_UP_LEFT && d != DIR_DOWN_LEFT) return;
        rule = d == DIR_UP_LEFT
                   ? CornerRule{r - 1, c, TILE_SLIDE_DOWN, x - left, left - x, -5, r, cl, CELL_PIXELS * cr - x, 0}
                   : CornerRule{r + 1, c, TILE_SLIDE_UP, x - left, left - x, 5, r, cl, CELL_PIXELS * cr - x, 0};
        break;
    case CONTACT_SLIDE_UP:
        if (d != DIR_UP_LEFT && d != DIR_UP_RIGHT) return;
        rule = d == DIR_UP_LEFT
                   ? CornerRule{r, c - 1, TILE_SLIDE_RIGHT, y - top, -5, top - y, rt, c, 0, CELL_PIXELS * rb - y}
                   : CornerRule{r, c + 1, TILE_SLIDE_LEFT, y - top, 5, top - y, rt, c, 0, CELL_PIXELS * rb - y};
        break;
    case CONTACT_SLIDE_RIGHT:
        if (d != DIR_UP_RIGHT && d != DIR_DOWN_RIGHT) return;
        rule = d == DIR_UP_RIGHT
                   ? CornerRule{r - 1, c2, TILE_SLIDE_DOWN, right - x, right - x, -5, r, cr, CELL_PIXELS * cl - x, 0}
                   : CornerRule{r + 1, c2, TILE_SLIDE_UP, right - x, right - x, 5, r, cr, CELL_PIXELS * cl - x, 0};
        break;
    case CONTACT_SLIDE_DOWN:
        if (d != DIR_DOWN_LEFT && d != DIR_DOWN_RIGHT) return;
        rule = d == DIR_DOWN_LEFT
                   ? CornerRule{r2, c - 1, TILE_SLIDE_RIGHT, bottom - y, -5, bottom - y, rb, c, 0, CELL_PIXELS * rt - y}
                   : CornerRule{r2, c + 1, TILE_SLIDE_LEFT, bottom - y, 5, bottom - y, rb, c, 0, CELL_PIXELS * rt - y};
        break;
    default:
        // No slide: the player stands this frame.
        p.vx = 0;
        p.vy = 0;
        return;
    }

    // Within 5 px of an opening, equality included, the player turns in.
    if (ObstacleAt(rule.openCol, rule.openRow) == 0 && TileAt(rule.openCol, rule.openRow) != rule.barringTile &&
        rule.gap <= 5) {
        p.blocked = 0;
        p.wallContact = CONTACT_NONE;
        p.vx = rule.turnVx;
        p.vy = rule.turnVy;
    }
    // Only a true wall (obstacle 1) stops the slide, and it wins over a turn
    // for this frame.
    if (ObstacleAt(rule.stopCol, rule.stopRow) == 1) {
        p.vx = rule.stopVx;
        p.vy = rule.stopVy;
    }
}
