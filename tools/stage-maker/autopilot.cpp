#include "autopilot.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <queue>
#include <sstream>
#include <string>

#include "dead_end_search.h"
#include "game/program.h"
#include "game/scene_table.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "screens/title_menu.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "stage/game_object.h"
#include "stage/map_cells.h"
#include "stage/stage_files.h"

namespace {

constexpr uint64_t RUNNER_SEED = 20240601;  // kelvara-run's default seed
constexpr int CLEAR_HOLD = 90;              // frames the clear screen or the ending stands at the end
constexpr int CLEAR_PRESS_DELAY = 40;       // whole game: frames of the clear screen before Z
constexpr int KEY_HOLD = 4;                 // frames a person holds the direction keys at the least
constexpr int WRONG_HOLD = 60;              // frames a wrong move's run stands after its last step
constexpr double NEAR = 80;                 // px: an enemy this near is a threat
constexpr int WHOLE_GAME_RETRIES = 12;      // retries the whole game may take, in all
constexpr int RETRY_DELAY = 60;             // frames of the game-over caption before Z

enum KeyBit { K_UP = 1, K_DOWN = 2, K_LEFT = 4, K_RIGHT = 8, K_Z = 16 };
constexpr int DIRECTION_KEYS = K_UP | K_DOWN | K_LEFT | K_RIGHT;

struct Cell {
    int c = -1, r = -1;
    bool operator==(const Cell& o) const { return c == o.c && r == o.r; }
    bool operator!=(const Cell& o) const { return !(*this == o); }
};

bool Inside(Cell a) { return a.c >= 0 && a.r >= 0 && a.c < MAP_SIZE && a.r < MAP_SIZE; }
bool IsArrow(int tile) { return tile >= TILE_SLIDE_RIGHT && tile <= TILE_SLIDE_DOWN; }
void ArrowStep(int tile, int& dc, int& dr) {
    dc = tile == TILE_SLIDE_RIGHT ? 1 : tile == TILE_SLIDE_LEFT ? -1 : 0;
    dr = tile == TILE_SLIDE_UP ? -1 : tile == TILE_SLIDE_DOWN ? 1 : 0;
}
int KeyOf(int dc, int dr) { return dc > 0 ? K_RIGHT : dc < 0 ? K_LEFT : dr > 0 ? K_DOWN : dr < 0 ? K_UP : 0; }
void StepOf(int keys, int& dc, int& dr) {
    dc = (keys & K_RIGHT ? 1 : 0) - (keys & K_LEFT ? 1 : 0);
    dr = (keys & K_DOWN ? 1 : 0) - (keys & K_UP ? 1 : 0);
}
Cell CentreCell(double x, double y) {
    return {static_cast<int>(std::floor((x + 20) / 40)), static_cast<int>(std::floor((y + 20) / 40))};
}
bool IsEnemy(int kind) { return kind >= ENEMY00 && kind <= ENEMY06; }

struct Bound {
    const SourceObject* source = nullptr;
    GameObject* record = nullptr;  // enemies stay listed all stage; others are found by kind and place
    int kind = 0;
    double x = 0, y = 0;
};

struct Pilot {
    std::vector<const StageSource*> stages;  // by number, 1..12
    int startStage = 0;
    bool verbose = false;
    const WrongMove* wrongMove = nullptr;  // played in place of the start stage's plan
    int planDoneAt = -1;                   // a wrong move: the frame its last step was done

    // A person's pace: the direction keys change at most every KEY_HOLD frames.
    int heldDirections = 0;
    int heldSince = 0;
    // A line-up across the way in progress: the axis (1 x, 2 y) and the coordinate to reach.
    int alignAxis = 0;
    double alignTo = 0;

    StageFigures figures;
    int lastEventAt = -1;
    int lastWeapon = -1, lastShoes = -1, lastEnemies = 0, lastDoors = 0;
    bool lastKey = false;
    double lastX = 0, lastY = 0;
    int lastSlide = 0;
    std::vector<const GameObject*> nearEnemies;

    std::vector<int> keysByFrame = std::vector<int>(2, 0);
    int presented = 0;
    int lastKeys = 0;  // the keys of the frame just read: they drive the next scene
    bool finished = false;
    bool cleared = false;
    std::string failure;

    const StageSource* stage = nullptr;
    GameObject* boundPlayer = nullptr;
    int boundStage = 0;
    std::vector<Bound> bound;
    size_t step = 0;
    int stepStart = 0;
    int clearSeenAt = -1;
    int gameOverSeenAt = -1;
    int retries = 0;
    int endingSeenAt = -1;
    bool zSentOnClear = false;

    // A wrong move's stage as the dead-end search sees it, moment by moment.
    std::vector<PlayedStep> steps;
    bool heldMirror = false;
    int spentOn = -1, lastArrow = -1;
    const GameObject* flyingHome = nullptr;  // the fireball the mirror just sent off

    void Fail(const std::string& why) {
        if (failure.empty()) {
            char where[160];
            std::snprintf(where, sizeof where, "stage %d, frame %d, plan step %zu (line %d): ", currentStage, presented,
                          step + 1, stage && step < stage->plan.size() ? stage->plan[step].line : 0);
            failure = where + why;
        }
        finished = true;
    }
};

Pilot* pilot = nullptr;

void Quiet(int frame);

// ---- The live stage -------------------------------------------------------------

bool Exists(const Bound& b) {
    if (IsEnemy(b.kind)) return b.record->state == STATE_ACTIVE;
    for (GameObject* o = objectListHead; o; o = o->next)
        if (o->kind == b.kind && o->behavior == BEHAVE_GIMMICK && o->x == b.x && o->y == b.y) return true;
    return false;
}

Bound* Find(char marker) {
    for (Bound& b : pilot->bound)
        if (b.source->marker == marker) return &b;
    return nullptr;
}

bool Bind() {
    Pilot& p = *pilot;
    p.bound.clear();
    p.stage = currentStage >= 1 && currentStage <= 12 ? p.stages[currentStage] : nullptr;
    if (!p.stage) return p.Fail("no source for this stage"), false;
    GameObject* o = objectListHead;
    for (const SourceObject& s : p.stage->objects) {
        Bound b;
        b.source = &s;
        if (s.keyword == "SPOT") {
            b.kind = -1;
            b.x = 40.0 * s.col;
            b.y = 40.0 * s.row;
        } else {
            if (!o || o->x != 40.0 * s.col || o->y != 40.0 * s.row)
                return p.Fail("the object list does not match the source"), false;
            b.record = o;
            b.kind = o->kind;
            b.x = o->x;
            b.y = o->y;
            o = o->next;
        }
        p.bound.push_back(b);
    }
    p.boundPlayer = playerObject;
    p.boundStage = currentStage;
    p.step = 0;
    p.stepStart = p.presented;
    if (p.verbose) std::fprintf(stderr, "stage %d bound at frame %d\n", currentStage, p.presented);
    return true;
}

// ---- Danger and routes ----------------------------------------------------------

struct Field {
    bool danger[MAP_SIZE][MAP_SIZE] = {};
    bool avoid[MAP_SIZE][MAP_SIZE] = {};  // items not to be taken by walking over them
    Cell warpTo[MAP_SIZE][MAP_SIZE];
    bool shoes = false;
};

bool HoldsKind(int kind) { return playerObject->heldItem && playerObject->heldItem->kind == kind; }

// An enemy is harmless when the weapon held defeats it, and the shooter is
// harmless to touch unless slippery floor carries it.
bool Dangerous(const GameObject* e) {
    if (e->state != STATE_ACTIVE) return false;
    if (e->kind == playerObject->weaponCode + 14) return false;
    if (e->kind == ENEMY06) return e->slide != 0;
    return true;
}

void MarkAround(Field& f, double x, double y, double reach) {
    int c0 = static_cast<int>(std::floor((x - reach) / 40)), c1 = static_cast<int>(std::ceil((x + reach) / 40));
    int r0 = static_cast<int>(std::floor((y - reach) / 40)), r1 = static_cast<int>(std::ceil((y + reach) / 40));
    for (int r = std::max(r0, 0); r <= std::min(r1, MAP_SIZE - 1); ++r)
        for (int c = std::max(c0, 0); c <= std::min(c1, MAP_SIZE - 1); ++c)
            if (std::hypot(40.0 * c - x, 40.0 * r - y) < reach) f.danger[r][c] = true;
}

void BuildField(Field& f, const GameObject* target, char takeMarker) {
    const GameObject* pl = playerObject;
    f.shoes = pl->heldShoes != nullptr;
    const Bound* take = takeMarker ? Find(takeMarker) : nullptr;
    for (GameObject* o = objectListHead; o; o = o->next) {
        if ((o->kind == WORP0 || o->kind == WORP1) && o->behavior == BEHAVE_GIMMICK) {
            Cell at{static_cast<int>(o->x / 40), static_cast<int>(o->y / 40)};
            if (Inside(at)) f.warpTo[at.r][at.c] = {static_cast<int>(o->warpX / 40), static_cast<int>(o->warpY / 40)};
        }
        if (o->kind >= ITEM00 && o->kind <= ITEM08 && o->behavior == BEHAVE_GIMMICK) {
            if (take && take->kind == o->kind && take->x == o->x && take->y == o->y) continue;
            bool wouldTake = o->kind == ITEM08 ? pl->shoesCode == -1 : !pl->hasKey && pl->weaponCode == -1;
            Cell at{static_cast<int>(o->x / 40), static_cast<int>(o->y / 40)};
            if (wouldTake && Inside(at)) f.avoid[at.r][at.c] = true;
        }
        // Out of touch (25 px) with room for the frames a person needs to
        // turn away (KEY_HOLD and one more, both moving), and a cell's
        // width of slack for passing between two cell corners.
        if (IsEnemy(o->kind) && o != target && Dangerous(o))
            MarkAround(f, o->x, o->y, 35 + (KEY_HOLD + 1) * (5 + o->speed));
        if (o->kind == FIREBALL && !HoldsKind(ITEM06)) {
            double speed = std::hypot(o->vx, o->vy);
            for (double t = 0; t <= o->fireRange + 8 && speed > 0; t += 8)
                MarkAround(f, o->x - 7 + o->vx * t / speed, o->y - 7 + o->vy * t / speed, 15 + 45);
        }
    }
}

struct Route {
    bool found = false;
    int firstKey = 0;  // the key of the first step
    int length = 0;
};

// Where one step from `from` by (dc, dr) leaves the player, or an invalid cell.
Cell Land(const Field& f, Cell from, int dc, int dr, Cell goal, int& cost) {
    Cell n{from.c + dc, from.r + dr};
    cost = 1;
    if (!Inside(n) || obstacleMap[n.r][n.c] != 0) return {};
    if (n == goal) return n;
    if (f.danger[n.r][n.c] || f.avoid[n.r][n.c]) return {};
    if (f.warpTo[n.r][n.c].c >= 0) return f.warpTo[n.r][n.c];
    if (!f.shoes && IsArrow(tileMap[n.r][n.c])) {
        int adc, adr;
        ArrowStep(tileMap[n.r][n.c], adc, adr);
        if (adc != dc || adr != dr) return {};  // against or across the arrow
        for (int guard = 0; IsArrow(tileMap[n.r][n.c]) && guard < 4096; ++guard) {
            ArrowStep(tileMap[n.r][n.c], adc, adr);
            n = {n.c + adc, n.r + adr};
            ++cost;
            if (!Inside(n) || obstacleMap[n.r][n.c] != 0) return {};
        }
    }
    return n;
}

Route FindRoute(const Field& f, Cell from, Cell goal) {
    Route route;
    if (!Inside(from) || !Inside(goal)) return route;
    static int dist[MAP_SIZE][MAP_SIZE];
    static int first[MAP_SIZE][MAP_SIZE];
    for (auto& row : dist)
        for (int& d : row) d = 1 << 30;
    using Item = std::pair<int, int>;  // distance, cell index
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    dist[from.r][from.c] = 0;
    first[from.r][from.c] = 0;
    open.push({0, from.r * MAP_SIZE + from.c});
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    while (!open.empty()) {
        auto [d, index] = open.top();
        open.pop();
        Cell at{index % MAP_SIZE, index / MAP_SIZE};
        if (d > dist[at.r][at.c]) continue;
        if (at == goal) {
            route.found = true;
            route.firstKey = first[at.r][at.c];
            route.length = d;
            return route;
        }
        for (const auto& s : steps) {
            int cost;
            Cell n = Land(f, at, s[0], s[1], goal, cost);
            if (!Inside(n)) continue;
            if (d + cost < dist[n.r][n.c]) {
                dist[n.r][n.c] = d + cost;
                first[n.r][n.c] = at == from ? KeyOf(s[0], s[1]) : first[at.r][at.c];
                open.push({d + cost, n.r * MAP_SIZE + n.c});
            }
        }
    }
    return route;
}

// ---- Steering -------------------------------------------------------------------

// The player's position after the next scene, which runs on the keys already
// held: the one frame of delay between a decision and its move.
void Predict(double& x, double& y) {
    const GameObject* pl = playerObject;
    x = pl->x;
    y = pl->y;
    int dc, dr;
    StepOf(pilot->lastKeys, dc, dr);
    if (pl->slide >= 3 || (dc != 0 && dr != 0) || (dc == 0 && dr == 0)) return;
    if (pl->blocked && pl->direction == (dr < 0 ? DIR_UP : dr > 0 ? DIR_DOWN : dc < 0 ? DIR_LEFT : DIR_RIGHT)) return;
    double nx = x + 5 * dc, ny = y + 5 * dr;
    int cL = static_cast<int>(nx / 40), cR = static_cast<int>((nx + 39) / 40);
    int rT = static_cast<int>(ny / 40), rB = static_cast<int>((ny + 39) / 40);
    auto blockedAt = [](int c, int r) { return !CellInMap(c, r) || obstacleMap[r][c] != 0; };
    if (dc < 0 && (blockedAt(cL, rT) || blockedAt(cL, rB))) nx = 40.0 * (cL + 1);
    if (dc > 0 && (blockedAt(cR, rT) || blockedAt(cR, rB))) nx = 40.0 * (cR - 1);
    if (dr < 0 && (blockedAt(cL, rT) || blockedAt(cR, rT))) ny = 40.0 * (rT + 1);
    if (dr > 0 && (blockedAt(cL, rB) || blockedAt(cR, rB))) ny = 40.0 * (rB - 1);
    x = nx;
    y = ny;
}

int KeyToward(bool horizontal, double from, double to) {
    if (horizontal) return from < to ? K_RIGHT : K_LEFT;
    return from < to ? K_DOWN : K_UP;
}

// The key that lines the player up with a cell on one axis by a move a
// person makes: at least KEY_HOLD frames (20 px) long, so an offset under
// 20 px is made up by going on to the next cell instead. Both cells are
// free, as the player overlaps them both.
int LineUp(bool horizontal, double pos, int cell) {
    Pilot& p = *pilot;
    const int axis = horizontal ? 1 : 2;
    if (p.alignAxis == axis && pos != p.alignTo && std::abs(pos - p.alignTo) < 40)
        return KeyToward(horizontal, pos, p.alignTo);
    p.alignAxis = 0;
    const double nearest = 40.0 * cell, off = pos - nearest;
    if (off == 0) return 0;
    // Already walking that way, the nearest line is fine once the key will
    // have been held long enough by the time it is reached.
    const bool goingThere = p.heldDirections == KeyToward(horizontal, pos, nearest);
    const double framesHeld = p.presented - p.heldSince + std::abs(off) / 5;
    p.alignAxis = axis;
    p.alignTo = std::abs(off) >= 5 * KEY_HOLD || (goingThere && framesHeld >= KEY_HOLD)
                    ? nearest
                    : nearest + (off > 0 ? 40 : -40);
    return KeyToward(horizontal, pos, p.alignTo);
}

// The key toward the corner of cell a along the axis that is off.
int TowardCorner(double x, double y, Cell a) {
    if (x != 40.0 * a.c) return LineUp(true, x, a.c);
    if (y != 40.0 * a.r) return LineUp(false, y, a.r);
    return 0;
}

// A walk toward `goal`. Sets `arrived` when the player will stand on it.
int Drive(Cell goal, bool& arrived, const GameObject* target = nullptr, char take = 0) {
    arrived = false;
    if (playerObject->slide >= 3) return 0;
    double x, y;
    Predict(x, y);
    Cell a = CentreCell(x, y);
    static Field field;
    field = Field();
    BuildField(field, target, take);
    if (a == goal) {
        int k = TowardCorner(x, y, a);
        arrived = k == 0;
        return k;
    }
    // Half onto a warp: on, to be carried.
    if (Inside(a) && field.warpTo[a.r][a.c].c >= 0) return TowardCorner(x, y, a);
    Route route = FindRoute(field, a, goal);
    if (!route.found) {
        // Out of a place that is about to be dangerous, to the nearest safe cell.
        if (Inside(a) && field.danger[a.r][a.c]) {
            for (int k : {K_UP, K_DOWN, K_LEFT, K_RIGHT}) {
                int dc, dr, cost;
                StepOf(k, dc, dr);
                Cell n = Land(field, a, dc, dr, Cell{}, cost);
                if (Inside(n) && !field.danger[n.r][n.c]) return k;
            }
        }
        return 0;
    }
    int dc, dr;
    StepOf(route.firstKey, dc, dr);
    // Line up across the way first, then go.
    if (dc != 0 && y != 40.0 * a.r) return LineUp(false, y, a.r);
    if (dr != 0 && x != 40.0 * a.c) return LineUp(true, x, a.c);
    return route.firstKey;
}

Cell CellOf(const Bound& b) { return {static_cast<int>(b.x / 40), static_cast<int>(b.y / 40)}; }

int KeyWord(const std::string& w) {
    return w == "up" ? K_UP : w == "down" ? K_DOWN : w == "left" ? K_LEFT : w == "right" ? K_RIGHT : 0;
}

// One frame of the current plan step: the keys, or -1 when the step is done.
int RunStep(const PlanStep& s) {
    Pilot& p = *pilot;
    const std::string& verb = s.words[0];
    const int frames = p.presented - p.stepStart;
    auto arg = [&](size_t i) { return i < s.words.size() ? s.words[i] : std::string(); };
    auto bound = [&](size_t i) -> Bound* {
        Bound* b = arg(i).size() == 1 ? Find(arg(i)[0]) : nullptr;
        if (!b) p.Fail("no marker \"" + arg(i) + "\"");
        return b;
    };
    bool arrived = false;
    if (verb == "walk") {
        Bound* b = bound(1);
        if (!b) return 0;
        int k = Drive(CellOf(*b), arrived);
        return arrived ? -1 : k;
    }
    if (verb == "take") {
        Bound* b = bound(1);
        if (!b) return 0;
        if (!Exists(*b)) return -1;
        return Drive(CellOf(*b), arrived, nullptr, b->source->marker);
    }
    if (verb == "warp") {
        Bound* b = bound(1);
        if (!b) return 0;
        const GameObject* pl = playerObject;
        if (std::hypot(pl->x - b->record->warpX, pl->y - b->record->warpY) < 12) return -1;
        return Drive(CellOf(*b), arrived);
    }
    if (verb == "ram") {
        Bound* b = bound(1);
        if (!b) return 0;
        GameObject* e = b->record;
        if (e->state != STATE_ACTIVE) return -1;
        double x, y;
        Predict(x, y);
        Cell a = CentreCell(x, y), goal = CentreCell(e->x, e->y);
        // Close by, straight at it along the longer way, whatever the grid.
        if (std::abs(a.c - goal.c) + std::abs(a.r - goal.r) <= 1 || std::hypot(e->x - x, e->y - y) < 80) {
            p.alignAxis = 0;
            double dx = e->x - x, dy = e->y - y;
            if (std::abs(dx) >= std::abs(dy)) return dx > 0 ? K_RIGHT : K_LEFT;
            return dy > 0 ? K_DOWN : K_UP;
        }
        return Drive(goal, arrived, e);
    }
    if (verb == "door") {
        Bound* b = bound(1);
        if (!b) return 0;
        if (!Exists(*b)) return -1;
        Cell door = CellOf(*b);
        double x, y;
        Predict(x, y);
        Cell a = CentreCell(x, y);
        int side = KeyWord(arg(2));  // from which side the door is pushed
        int dc, dr;
        StepOf(side, dc, dr);
        Cell stand{door.c - dc, door.r - dr};
        if (a == stand && x == 40.0 * a.c && y == 40.0 * a.r) return side;
        if (a == stand && playerObject->blocked) return side;
        return Drive(stand, arrived);
    }
    if (verb == "stairs") {
        for (Bound& b : p.bound)
            if (b.kind == STAIRS) return Drive(CellOf(b), arrived);
        p.Fail("no stairs");
        return 0;
    }
    if (verb == "wait") return frames >= std::atoi(arg(1).c_str()) ? -1 : 0;
    if (verb == "hold") return frames >= std::atoi(arg(2).c_str()) ? -1 : KeyWord(arg(1));
    if (verb == "face") return frames >= 1 ? -1 : KeyWord(arg(1));
    if (verb == "until") {
        const std::string what = arg(1);
        if (what == "seal") return sealedDoor == nullptr ? -1 : 0;
        Bound* b = bound(2);
        if (!b) return 0;
        if (what == "gone") return Exists(*b) ? 0 : -1;
        if (what == "fire") return b->record->fireball ? -1 : 0;
        if (what == "nofire") return b->record->fireball ? 0 : -1;
        p.Fail("unknown condition " + what);
        return 0;
    }
    p.Fail("unknown step " + verb);
    return 0;
}

// The live stage as the dead-end search sees it.
PlayState LiveState() {
    const Pilot& p = *pilot;
    PlayState st;
    const GameObject* pl = playerObject;
    st.cell = static_cast<int>((pl->y + 20) / 40) * FIELD + static_cast<int>((pl->x + 20) / 40);
    st.weapon = pl->weaponCode >= 1 && pl->weaponCode <= 7 ? pl->weaponCode - 1 : -1;
    st.key = pl->hasKey;
    st.shoes = pl->heldShoes != nullptr;
    // The game keeps the stone shoes on while any of the player's box lies
    // on the arrows and breaks them when it next looks after the box has
    // left them; the search steps off the arrows and out of the shoes at
    // once. Until they break, the player stands on the arrow its box still
    // touches, or last stood on.
    if (st.shoes && !(Inside(CentreCell(pl->x, pl->y)) && IsArrow(tileMap[st.cell / FIELD][st.cell % FIELD]))) {
        const int c0 = static_cast<int>(std::floor(pl->x / 40)), c1 = static_cast<int>(std::floor((pl->x + 39) / 40));
        const int r0 = static_cast<int>(std::floor(pl->y / 40)), r1 = static_cast<int>(std::floor((pl->y + 39) / 40));
        bool over = false;
        for (const Cell corner : {Cell{c0, r0}, Cell{c1, r0}, Cell{c0, r1}, Cell{c1, r1}})
            if (!over && Inside(corner) && IsArrow(tileMap[corner.r][corner.c])) {
                st.cell = corner.r * FIELD + corner.c;
                over = true;
            }
        if (!over && pl->slide != 0 && p.lastArrow >= 0) st.cell = p.lastArrow;
    }
    for (GameObject* o = objectListHead; o; o = o->next)
        st.hiddenWarp = st.hiddenWarp || (o->kind == WORP1 && o->x == 640 && o->y == 760 && currentStage == 12);
    int follower = 0;
    for (size_t i = 0; i < p.bound.size() && i < 64; ++i) {
        const Bound& b = p.bound[i];
        const std::string& k = b.source->keyword;
        const uint64_t bit = uint64_t(1) << i;
        if (IsEnemyKeyword(k) && Exists(b)) st.standing |= bit;
        if ((IsWeaponKeyword(k) || k == "ITEM08") && Exists(b)) st.lying |= bit;
        if ((k == "DOOR1" || k == "BARRICADE") && !Exists(b)) st.opened |= bit;
        if ((k == "ENEMY03" || k == "ENEMY05") && follower < MAX_FOLLOWERS) {
            // Moved off its cell, a chaser or homer is where it now is.
            const Cell at = CentreCell(b.record->x, b.record->y);
            const bool moved = at != Cell{b.source->col, b.source->row} && Inside(at);
            st.place[follower++] = static_cast<int16_t>(moved ? at.r * FIELD + at.c : -1);
        }
    }
    return st;
}

// One moment of a wrong move's stage, kept when anything the search sees
// has changed: the state, the last arrow walked in stone shoes, and the
// shooter whose fireball spent the mirror.
void RecordStep() {
    Pilot& p = *pilot;
    if (!p.wrongMove || currentStage != p.startStage || !playerObject || playerObject != p.boundPlayer ||
        playerObject->state != STATE_ACTIVE)
        return;
    const GameObject* pl = playerObject;
    const Cell at = CentreCell(pl->x, pl->y);
    if (pl->heldShoes && Inside(at) && IsArrow(tileMap[at.r][at.c])) p.lastArrow = at.r * FIELD + at.c;
    const bool mirror = HoldsKind(ITEM06);
    if (p.heldMirror && !mirror) {
        const GameObject* nearest = nullptr;
        for (GameObject* o = objectListHead; o; o = o->next)
            if (o->kind == FIREBALL &&
                (!nearest || std::hypot(o->x - pl->x, o->y - pl->y) < std::hypot(nearest->x - pl->x, nearest->y - pl->y)))
                nearest = o;
        for (size_t i = 0; nearest && i < p.bound.size(); ++i)
            if (p.bound[i].record == nearest->owner) p.spentOn = static_cast<int>(i);
        p.flyingHome = nearest;
    }
    p.heldMirror = mirror;
    // While the fireball the mirror sent off flies, the mirror is spent but
    // its shooter may yet fall to it: nothing is told until it lands.
    if (p.flyingHome && p.spentOn >= 0 && p.bound[p.spentOn].record->fireball == p.flyingHome) return;
    p.flyingHome = nullptr;
    const PlayedStep step{LiveState(), p.spentOn, p.lastArrow};
    if (!p.steps.empty() && p.steps.back().state == step.state && p.steps.back().spentOn == step.spentOn &&
        p.steps.back().lastArrow == step.lastArrow)
        return;
    p.steps.push_back(step);
}

// The end of a wrong move that should lose the stage: the player still
// standing, in a state from which the dead-end search finds no clear, and
// for the reason the move names.
void JudgeWrongMove() {
    Pilot& p = *pilot;
    const WrongMove& move = *p.wrongMove;
    if (move.expect == "clear") return p.Fail("the wrong move's plan ended before the stairs");
    RecordStep();
    const PlayState st = LiveState();
    const DeadEndReport report = SearchDeadEndsFrom(*p.stage, st);
    if (report.clearable || report.incomplete) return p.Fail("the stage can still be won from where the move ends");
    const DeadEndWhy why = ExplainDeadEnd(*p.stage, st);
    if (!ExpectNames(*p.stage, move, st, why))
        return p.Fail("the move ends in another loss (" + why.loss +
                      (why.enemyKind >= 0 ? " ENEMY0" + std::to_string(why.enemyKind) : std::string()) + ")");
    p.cleared = true;
    p.finished = true;
}

int Steer() {
    Pilot& p = *pilot;
    if (playerObject != p.boundPlayer || currentStage != p.boundStage) {
        if (!Bind()) return 0;
    }
    if (playerObject->state != STATE_ACTIVE) return 0;
    const std::vector<PlanStep>& plan = p.wrongMove && currentStage == p.startStage ? p.wrongMove->plan : p.stage->plan;
    if (p.wrongMove && p.step >= plan.size()) {
        if (p.planDoneAt < 0) p.planDoneAt = p.presented;
        if (p.presented - p.planDoneAt >= WRONG_HOLD) JudgeWrongMove();
        return 0;
    }
    for (int guard = 0; guard < 32 && p.step < plan.size(); ++guard) {
        if (p.presented - p.stepStart > STEP_LIMIT) {
            p.Fail("the step takes too long");
            return 0;
        }
        int keys = RunStep(plan[p.step]);
        if (p.finished) return 0;
        if (keys >= 0) return keys;
        if (p.verbose)
            std::fprintf(stderr, "  frame %d: step %zu done at %.1f,%.1f\n", p.presented, p.step + 1, playerObject->x,
                         playerObject->y);
        ++p.step;
        p.stepStart = p.presented;
        p.alignAxis = 0;
    }
    return 0;
}

int Decide() {
    Pilot& p = *pilot;
    if (p.finished) return 0;
    // Into the ending, and then nothing more: whatever the ending does, the
    // run ends after it has been seen.
    if (p.endingSeenAt >= 0) {
        if (p.presented - p.endingSeenAt >= CLEAR_HOLD) {
            p.cleared = true;
            p.finished = true;
        }
        return 0;
    }
    switch (currentScene) {
    case SCENE_TITLE_MENU: return p.lastKeys & K_Z ? 0 : K_Z;
    case SCENE_STAGE_INTRO:
    case SCENE_PLAY:
    case SCENE_SEAL_BROKEN:
        p.clearSeenAt = -1;
        p.zSentOnClear = false;
        return Steer();
    case SCENE_STAGE_CLEAR:
        if (p.wrongMove && p.wrongMove->expect != "clear") {
            p.Fail("the stage was cleared, but the wrong move should lose it");
            return 0;
        }
        if (p.clearSeenAt < 0) {
            p.clearSeenAt = p.presented;
            if (p.figures.clearFrame < 0 && currentStage == p.startStage) {
                p.figures.clearFrame = p.presented;
                Quiet(p.presented);
            }
            if (p.verbose) std::fprintf(stderr, "stage %d cleared at frame %d\n", currentStage, p.presented);
        }
        if (p.startStage > 0) {
            if (p.presented - p.clearSeenAt >= CLEAR_HOLD) {
                p.cleared = true;
                p.finished = true;
            }
            return 0;
        }
        if (!p.zSentOnClear && p.presented - p.clearSeenAt >= CLEAR_PRESS_DELAY) {
            p.zSentOnClear = true;
            return K_Z;
        }
        return 0;
    case SCENE_GAME_OVER:
        // The whole game plays on as a person would: after a hit, a retry.
        // The enemies that move at random then go other ways.
        if (p.startStage == 0 && p.retries < WHOLE_GAME_RETRIES) {
            if (p.gameOverSeenAt < 0) p.gameOverSeenAt = p.presented;
            if (p.presented - p.gameOverSeenAt < RETRY_DELAY) return 0;
            ++p.retries;
            p.gameOverSeenAt = -1;
            if (p.verbose) std::fprintf(stderr, "stage %d retried at frame %d\n", currentStage, p.presented);
            return K_Z;
        }
        p.Fail("the player was hit");
        return 0;
    case SCENE_ENDING:
        if (p.startStage > 0) {
            p.Fail("the ending in a one-stage run");
            return 0;
        }
        p.endingSeenAt = p.presented;
        return 0;
    default: return 0;
    }
}

// ---- Figures --------------------------------------------------------------------

void Quiet(int frame) {
    Pilot& p = *pilot;
    p.figures.longestQuiet = std::max(p.figures.longestQuiet, frame - p.lastEventAt);
    p.lastEventAt = frame;
}

// One frame of a one-stage run: what happened in it, for the figures.
void Watch() {
    Pilot& p = *pilot;
    const GameObject* pl = playerObject;
    int doors = 0;
    for (GameObject* o = objectListHead; o; o = o->next) doors += o->kind == DOOR1;
    auto remember = [&] {
        p.lastWeapon = pl->weaponCode;
        p.lastShoes = pl->shoesCode;
        p.lastKey = pl->hasKey;
        p.lastEnemies = enemiesLeft;
        p.lastDoors = doors;
        p.lastX = pl->x;
        p.lastY = pl->y;
        p.lastSlide = pl->slide;
    };
    if (p.figures.startFrame < 0) {
        p.figures.startFrame = p.presented - 1;  // the load's pass is not presented
        p.lastEventAt = p.figures.startFrame;
        remember();
    }
    bool event = false;
    event |= pl->weaponCode != -1 && p.lastWeapon == -1;
    event |= pl->shoesCode != -1 && p.lastShoes == -1;
    event |= pl->hasKey && !p.lastKey;
    event |= enemiesLeft < p.lastEnemies || doors < p.lastDoors;
    event |= pl->state == STATE_ACTIVE && std::hypot(pl->x - p.lastX, pl->y - p.lastY) > 20;  // a warp
    event |= pl->slide >= 3 && p.lastSlide < 3;                                               // onto the arrows
    std::vector<const GameObject*> near;
    for (GameObject* o = objectListHead; o; o = o->next) {
        const double d = std::hypot(o->x - pl->x, o->y - pl->y);
        if (d > NEAR) continue;
        if (o->kind == FIREBALL && !HoldsKind(ITEM06)) event = true;
        if (!IsEnemy(o->kind) || o->state != STATE_ACTIVE || o->kind == pl->weaponCode + 14) continue;
        event = true;
        near.push_back(o);
        if (std::find(p.nearEnemies.begin(), p.nearEnemies.end(), o) == p.nearEnemies.end()) ++p.figures.threats;
    }
    p.nearEnemies = near;
    if (event) Quiet(p.presented);
    remember();
}

void SetKeys(int keys) {
    unsigned char table[256] = {};
    if (keys & K_UP) table[SCAN_UP] = 1;
    if (keys & K_DOWN) table[SCAN_DOWN] = 1;
    if (keys & K_LEFT) table[SCAN_LEFT] = 1;
    if (keys & K_RIGHT) table[SCAN_RIGHT] = 1;
    if (keys & K_Z) table[SCAN_Z] = 1;
    SetScriptedKeys(table);
    SetScriptedJoypad(0);
}

bool OnFramePresented(int presentedFrames, void*) {
    Pilot& p = *pilot;
    p.presented = presentedFrames;
    if (p.startStage > 0 && currentStage == p.startStage && playerObject &&
        (currentScene == SCENE_STAGE_INTRO || currentScene == SCENE_PLAY || currentScene == SCENE_SEAL_BROKEN)) {
        Watch();
        RecordStep();
    }
    int keys = Decide();
    if ((keys & DIRECTION_KEYS) != p.heldDirections) {
        if (p.presented - p.heldSince < KEY_HOLD) {
            keys = (keys & ~DIRECTION_KEYS) | p.heldDirections;
        } else {
            p.heldDirections = keys & DIRECTION_KEYS;
            p.heldSince = p.presented;
        }
    }
    p.keysByFrame.push_back(keys);  // the keys of frame presentedFrames + 1
    p.lastKeys = keys;
    SetKeys(keys);
    return !p.finished;
}

// kelvara-run's --stage, to the letter: when the title menu's start item has
// just chosen stage 1, the run goes on at the stage asked for, with the area
// and the tune that a play from the first stage would have brought there.
int startStage = 1;
void TitleMenuStartingAtStage() {
    SceneTitleMenu();
    if (currentScene != SCENE_STAGE_LOAD || currentStage != 1) return;
    currentStage = startStage;
    currentArea = startStage <= 5 ? 1 : startStage <= 9 ? 2 : 3;
    if (currentArea > 1 && startStage != 9) {
        StopMusicPlayback();
        PlayMusicFile(currentArea == 2 ? "./Material/BGM/area2.mp3" : "./Material/BGM/area3.mp3", PLAY_LOOP);
    }
}

std::string KeyNames(int keys) {
    std::string out;
    const std::pair<int, const char*> names[] = {
        {K_UP, "up"}, {K_DOWN, "down"}, {K_LEFT, "left"}, {K_RIGHT, "right"}, {K_Z, "z"}};
    for (auto [bit, name] : names)
        if (keys & bit) out += out.empty() ? name : std::string(" ") + name;
    return out.empty() ? "none" : out;
}

}  // namespace

ProofResult PlayThrough(const std::string& runDir, const std::vector<StageSource>& stages, int stageWanted,
                        bool verbose, const WrongMove* wrong) {
    Pilot p;
    p.wrongMove = wrong;
    p.stages.assign(13, nullptr);
    for (const StageSource& s : stages) p.stages[s.number] = &s;
    p.startStage = stageWanted;
    p.verbose = verbose;
    pilot = &p;
    ProofResult result;
    if (chdir(runDir.c_str()) != 0) {
        result.failure = "cannot enter " + runDir;
        return result;
    }

    KitStartOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.scriptedInput = true;
    options.randomSeed = RUNNER_SEED;
    options.questionAnswer = 0;
    options.onFramePresented = OnFramePresented;
    ConfigureKitStart(options);
    SetKeys(0);
    startStage = stageWanted > 0 ? stageWanted : 1;
    if (startStage != 1) sceneTable[SCENE_TITLE_MENU] = TitleMenuStartingAtStage;
    RunProgram();
    sceneTable[SCENE_TITLE_MENU] = SceneTitleMenu;

    result.cleared = p.cleared;
    result.failure = p.failure;
    if (!p.cleared && result.failure.empty()) result.failure = "the game ended before the stage was cleared";
    result.frames = p.presented;
    result.endingFrame = p.endingSeenAt;
    result.retries = p.retries;
    int previous = -1, directionsChangedAt = -1;
    for (int f = 1; f < static_cast<int>(p.keysByFrame.size()) && f <= p.presented; ++f) {
        if (previous >= 0 && (p.keysByFrame[f] & DIRECTION_KEYS) != (previous & DIRECTION_KEYS)) {
            if (directionsChangedAt >= 0)
                p.figures.closestKeyChange = std::min(p.figures.closestKeyChange, f - directionsChangedAt);
            directionsChangedAt = f;
        }
        if (p.keysByFrame[f] == previous) continue;
        previous = p.keysByFrame[f];
        result.script += std::to_string(f) + " " + KeyNames(previous) + "\n";
    }
    result.figures = p.figures;
    result.steps = std::move(p.steps);
    pilot = nullptr;
    return result;
}

namespace {

// A played wrong move through a file: its failure, then its steps.
void WriteSteps(const std::string& path, const ProofResult& r) {
    std::ofstream out(path, std::ios::binary);
    const std::string failure = r.cleared ? "" : r.failure.empty() ? "it did not end as it expects" : r.failure;
    const size_t length = failure.size(), count = r.steps.size();
    out.write(reinterpret_cast<const char*>(&length), sizeof length);
    out.write(failure.data(), static_cast<std::streamsize>(length));
    out.write(reinterpret_cast<const char*>(&count), sizeof count);
    out.write(reinterpret_cast<const char*>(r.steps.data()), static_cast<std::streamsize>(count * sizeof(PlayedStep)));
}

bool ReadSteps(const std::string& path, SectionPlay& play) {
    std::ifstream in(path, std::ios::binary);
    size_t length = 0, count = 0;
    if (!in.read(reinterpret_cast<char*>(&length), sizeof length) || length > 4096) return false;
    play.failure.assign(length, ' ');
    if (!in.read(play.failure.data(), static_cast<std::streamsize>(length))) return false;
    if (!in.read(reinterpret_cast<char*>(&count), sizeof count) || count > 10000000) return false;
    play.steps.resize(count);
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(play.steps.data()), static_cast<std::streamsize>(count * sizeof(PlayedStep))));
}

}  // namespace

std::vector<SectionPlay> PlayLosingWrongMoves(const StageSource& stage) {
    namespace fs = std::filesystem;
    std::vector<SectionPlay> plays;
    static int runs = 0;
    const fs::path scratch =
        fs::temp_directory_path() / ("stage-maker-play-" + std::to_string(getpid()) + "-" + std::to_string(++runs));
    std::error_code fault;
    fs::remove_all(scratch, fault);
    std::string error;
    if (!fs::create_directories(scratch, fault) || !WriteStageFiles(stage, (scratch / "data").string(), error)) {
        for (const WrongMove& move : stage.wrongMoves)
            if (move.expect != "clear")
                plays.push_back({move.name, "cannot write its stage to " + scratch.string() + ": " + error, {}});
        fs::remove_all(scratch, fault);
        return plays;
    }
    // Side by side, a process each, as many as the machine has cores.
    const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    std::vector<std::pair<pid_t, size_t>> running;
    auto finish = [&](pid_t child, int status) {
        for (auto it = running.begin(); it != running.end(); ++it) {
            if (it->first != child) continue;
            SectionPlay& play = plays[it->second];
            const std::string file = (scratch / (std::to_string(it->second) + ".steps")).string();
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                play.failure = WIFSIGNALED(status) ? std::string("its play was killed by ") + strsignal(WTERMSIG(status))
                                                   : "its play failed";
            else if (!ReadSteps(file, play))
                play.failure = "its play left no record";
            running.erase(it);
            return;
        }
    };
    for (const WrongMove& move : stage.wrongMoves) {
        if (move.expect == "clear") continue;
        plays.push_back({move.name, "", {}});
        const size_t index = plays.size() - 1;
        while (static_cast<long>(running.size()) >= cores) {
            int status = 0;
            const pid_t child = wait(&status);
            if (child < 0) break;
            finish(child, status);
        }
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            const ProofResult r = PlayThrough(scratch.string(), {stage}, stage.number, false, &move);
            WriteSteps((scratch / (std::to_string(index) + ".steps")).string(), r);
            std::fflush(nullptr);
            _exit(0);
        }
        if (child < 0) {
            plays[index].failure = std::string("cannot start its play: ") + std::strerror(errno);
            continue;
        }
        running.push_back({child, index});
    }
    while (!running.empty()) {
        int status = 0;
        const pid_t child = waitpid(running.front().first, &status, 0);
        if (child < 0) break;
        finish(child, status);
    }
    fs::remove_all(scratch, fault);
    return plays;
}
