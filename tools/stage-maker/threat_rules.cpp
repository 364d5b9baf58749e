// The design rules about being hit without warning: a shooter never fires
// from beyond the screen, and a player who arrives by a warp or a slide and
// stands still has time to see what comes before it touches.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "stage_moves.h"
#include "stage_source.h"

namespace {

constexpr double TILE = 40;
// The view is 640 × 480 with the player's box drawn at (300, 220) wherever it
// goes: the camera is never clamped, so a 40 × 40 box is wholly on screen
// exactly while its corner lies within 300 px across and 220 px up or down.
constexpr double VIEW_ACROSS = 300, VIEW_UPDOWN = 220;
constexpr double CONTACT = 25;           // an enemy touches under 25 px
constexpr int WARNING_FRAMES = 30;       // a landing player is left alone this long
constexpr double FIREBALL_SPEED = 8;     // and a fireball is fired 40 px out,
constexpr double FIREBALL_START = 40;    // flies 400 px more and hits under 15 px
constexpr double FIREBALL_HIT = 15;      // of the player's corner, its own corner
constexpr double FIREBALL_OFFSET = 9.9;  // being 7 px in and down from the shooter's

// A range of top-left corners, in pixels: where an object can stand.
struct Box {
    double x0, y0, x1, y1;
};

// The corners an object whose corner lies in cell `at` can take: from the
// cell's own corner on toward each next cell it can move into as well.
// `margin` is the overshoot of one frame's step past a cell's corner.
Box Spread(const std::set<CellAt>& cells, CellAt at, double margin) {
    auto [c, r] = at;
    Box b{TILE * c - margin, TILE * r - margin, TILE * c + margin, TILE * r + margin};
    if (cells.count({c + 1, r})) b.x1 += TILE;
    if (cells.count({c, r + 1})) b.y1 += TILE;
    return b;
}

double Nearest(double lo, double hi) { return lo > 0 ? lo : hi < 0 ? -hi : 0; }
double Farthest(double lo, double hi) { return std::max(std::abs(lo), std::abs(hi)); }

// The least distance from a corner in `a` to a corner in `b`.
double Gap(const Box& a, const Box& b) {
    return std::hypot(Nearest(b.x0 - a.x1, b.x1 - a.x0), Nearest(b.y0 - a.y1, b.y1 - a.y0));
}

bool Free(const StageSource& s, const std::set<CellAt>& opened, int c, int r) {
    return s.obstacle[r][c] == 0 || opened.count({c, r});
}

// Cells reached from `from` by the steps `next` gives.
std::set<CellAt> Flood(CellAt from, const std::function<void(CellAt, std::vector<CellAt>&)>& next) {
    std::set<CellAt> seen = {from};
    std::vector<CellAt> todo = {from}, out;
    while (!todo.empty()) {
        CellAt at = todo.back();
        todo.pop_back();
        next(at, out);
        for (CellAt n : out)
            if (seen.insert(n).second) todo.push_back(n);
    }
    return seen;
}

void AddDiagonals(const StageSource& s, const std::set<CellAt>& opened, CellAt at, bool arrowsToo,
                  std::vector<CellAt>& out) {
    for (int dc : {-1, 1})
        for (int dr : {-1, 1}) {
            int c = at.first + dc, r = at.second + dr;
            if (Free(s, opened, c, r) && (arrowsToo || !IsArrow(s.tile[r][c]))) out.push_back({c, r});
        }
}

struct EnemyReach {
    std::set<CellAt> cells;
    double margin = 0;  // overshoot past a corner
};

// Where each kind of enemy can stand, doors and barricades counted open: a
// patrol along its own line (the arrows may carry it to another); the
// wanderer and the bouncer over every floor they can walk or ride; the
// chaser, whose paths step diagonally too, the same with the diagonals; the
// shooter, whose paths keep off slippery floor, over the plain floor, or
// only where it stands when it would always fire before it chased (a sense
// radius no wider than its fire radius); the homer where it waits.
// With `rides` false, only the floor it walks without stepping onto an arrow.
EnemyReach ReachOf(const StageSource& s, const SourceObject& o, const std::set<CellAt>& opened, bool rides = true) {
    Mover walker;
    walker.enemy = true;
    walker.opened = opened;
    const CellAt start = {o.col, o.row};
    auto walk = [&](CellAt at, std::vector<CellAt>& out) {
        Moves(s, walker, at.first, at.second, out);
        if (!rides) std::erase_if(out, [&](CellAt n) { return IsArrow(s.tile[n.second][n.first]); });
    };
    EnemyReach reach;
    if (o.keyword == "ENEMY00" || o.keyword == "ENEMY01") {
        const bool across = o.keyword == "ENEMY00";
        reach.cells = Flood(start, [&](CellAt at, std::vector<CellAt>& out) {
            walk(at, out);
            if (IsArrow(s.tile[at.second][at.first])) return;
            std::erase_if(out, [&](CellAt n) { return across ? n.second != at.second : n.first != at.first; });
        });
    } else if (o.keyword == "ENEMY02" || o.keyword == "ENEMY04") {
        reach.cells = Flood(start, walk);
    } else if (o.keyword == "ENEMY03") {
        reach.margin = 2.5;
        reach.cells = Flood(start, [&](CellAt at, std::vector<CellAt>& out) {
            walk(at, out);
            if (!IsArrow(s.tile[at.second][at.first])) AddDiagonals(s, opened, at, rides, out);
        });
    } else if (o.keyword == "ENEMY06" && o.sense > o.fire) {
        reach.margin = 1.5;
        reach.cells = Flood(start, [&](CellAt at, std::vector<CellAt>& out) {
            Moves(s, walker, at.first, at.second, out);
            std::erase_if(out, [&](CellAt n) { return IsArrow(s.tile[n.second][n.first]); });
            AddDiagonals(s, opened, at, false, out);
        });
    } else {
        reach.cells = {start};
    }
    return reach;
}

double SpeedOf(const std::string& keyword) {
    // As the stage loading sets them, pixels a frame.
    static const std::map<std::string, double> speeds = {{"ENEMY00", 0.5}, {"ENEMY01", 1},   {"ENEMY02", 3},
                                                         {"ENEMY03", 2.5}, {"ENEMY04", 2.7}, {"ENEMY05", 2},
                                                         {"ENEMY06", 1.5}};
    return speeds.at(keyword);
}

std::set<CellAt> Opened(const StageSource& s) {
    std::set<CellAt> opened;
    for (const SourceObject& o : s.objects)
        if (o.keyword == "DOOR1" || o.keyword == "BARRICADE") opened.insert({o.col, o.row});
    return opened;
}

struct Landing {
    CellAt cell;
    std::string how;
    Box at;
};

// Every place a player arrives without walking: each warp's destination
// (stage 12's hidden one too), exactly on its corner, and the cell where each
// run of arrows comes to rest. A slide keeps the offset across its way with
// which the player stepped on, up to half a cell toward a free side.
std::vector<Landing> Landings(const StageSource& s) {
    std::vector<Landing> landings;
    auto point = [](CellAt at) { return Box{TILE * at.first, TILE * at.second, TILE * at.first, TILE * at.second}; };
    for (const SourceObject& o : s.objects)
        if (o.keyword == "WORP0" || o.keyword == "WORP1")
            landings.push_back(
                {{o.warpCol, o.warpRow}, std::string("by warp ") + o.marker, point({o.warpCol, o.warpRow})});
    if (s.number == 12) landings.push_back({{16, 15}, "by the hidden warp", point({16, 15})});
    std::map<CellAt, Landing> slides;
    for (int r = 1; r < FIELD - 1; ++r)
        for (int c = 1; c < FIELD - 1; ++c) {
            int ec, er, dc = 0, dr = 0;
            if (!IsArrow(s.tile[r][c]) || !SlideEnd(s, c, r, ec, er)) continue;
            // The way of the last arrow before the rest.
            for (int pc = c, pr = r; IsArrow(s.tile[pr][pc]); pc += dc, pr += dr) ArrowStep(s.tile[pr][pc], dc, dr);
            Box b = point({ec, er});
            const double side = TILE / 2;
            if (dr == 0) {
                if (s.obstacle[er - 1][ec] == 0) b.y0 -= side;
                if (s.obstacle[er + 1][ec] == 0) b.y1 += side;
            } else {
                if (s.obstacle[er][ec - 1] == 0) b.x0 -= side;
                if (s.obstacle[er][ec + 1] == 0) b.x1 += side;
            }
            auto [it, fresh] = slides.try_emplace({ec, er}, Landing{{ec, er}, "by the arrows from " + Cell(c, r), b});
            if (!fresh) {
                Box& a = it->second.at;
                a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
            }
        }
    for (auto& [cell, landing] : slides) landings.push_back(landing);
    return landings;
}

// A shooter fires whenever the player's corner is within its fire radius of
// its own. Checked over every corner it can stand at and every corner the
// player can (each cell's spread toward its free neighbours, the arrows the
// player rides included): at none of them may its box leave the view.
void CheckShootersOnScreen(const StageSource& s, const std::function<void(const std::string&)>& fault) {
    const std::set<CellAt> opened = Opened(s);
    std::set<char> open;
    for (const SourceObject& o : s.objects)
        if (o.keyword == "DOOR1" || o.keyword == "BARRICADE") open.insert(o.marker);
    std::set<CellAt> player = Reach(s, open);
    for (CellAt at : std::set<CellAt>(player))
        for (int c = at.first, r = at.second, dc, dr; IsArrow(s.tile[r][c]); c += dc, r += dr) {
            player.insert({c, r});
            ArrowStep(s.tile[r][c], dc, dr);
        }
    for (const SourceObject& o : s.objects) {
        if (o.keyword != "ENEMY06") continue;
        const EnemyReach shooter = ReachOf(s, o, opened);
        double worst = 0;
        CellAt from, to;
        for (CellAt sc : shooter.cells) {
            const Box sb = Spread(shooter.cells, sc, shooter.margin);
            for (CellAt pc : player) {
                const Box pb = Spread(player, pc, 0);
                // The shooter's corner less the player's, over both ranges.
                const double x0 = sb.x0 - pb.x1, x1 = sb.x1 - pb.x0, y0 = sb.y0 - pb.y1, y1 = sb.y1 - pb.y0;
                const double nearX = Nearest(x0, x1), nearY = Nearest(y0, y1);
                if (std::hypot(nearX, nearY) > o.fire) continue;
                const double fire2 = static_cast<double>(o.fire) * o.fire;
                const double beyond =
                    std::max(std::min(Farthest(x0, x1), std::sqrt(fire2 - nearY * nearY)) - VIEW_ACROSS,
                             std::min(Farthest(y0, y1), std::sqrt(fire2 - nearX * nearX)) - VIEW_UPDOWN);
                if (beyond > worst) {
                    worst = beyond;
                    from = sc;
                    to = pc;
                }
            }
        }
        if (worst > 0)
            fault(std::string("shooter ") + o.marker + " fires from off the screen: at " +
                  Cell(from.first, from.second) + " it fires on a player at " + Cell(to.first, to.second) +
                  " from up to " + std::to_string(static_cast<int>(std::ceil(worst))) + " px beyond the view (fire " +
                  std::to_string(o.fire) + ")");
    }
}

// A landing player who stands still is touched by no enemy within 30 frames,
// wherever the enemy may be when the player lands: every corner it can stand
// at lies farther from the landing than it can go in that time, straight, at
// its speed. The homer and the chaser wait where they stand and come only
// while the player is within their sense radius, and the shooter touches only when the floor carries it,
// so it is its fireball that must not reach the landing in time.
void CheckSafeArrivals(const StageSource& s, const std::function<void(const std::string&)>& fault) {
    // Each enemy roams its own room: what it walks with every door and
    // barricade shut. One that rides arrows or comes through an opened door
    // after the player follows it, and is seen coming.
    const std::set<CellAt> opened;
    const std::vector<Landing> landings = Landings(s);
    // The fireball is fired 40 px out and hits under 15 px of the player's
    // corner, its own 7 px across and down from the shooter's.
    const double fireballReach = FIREBALL_START + FIREBALL_SPEED * WARNING_FRAMES + FIREBALL_HIT + FIREBALL_OFFSET;
    for (const SourceObject& o : s.objects) {
        if (!IsEnemyKeyword(o.keyword)) continue;
        // The chaser chooses nothing at random: it waits where it stands
        // until the player comes within its sense radius, as the homer does.
        EnemyReach enemy = ReachOf(s, o, opened, false);
        if (o.keyword == "ENEMY03") enemy.cells = {{o.col, o.row}};
        const double speed = SpeedOf(o.keyword);
        for (const Landing& landing : landings) {
            double nearest = 1e9;
            CellAt where;
            for (CellAt e : enemy.cells) {
                const double gap = Gap(Spread(enemy.cells, e, enemy.margin), landing.at);
                if (gap < nearest) nearest = gap, where = e;
            }
            const std::string at = Cell(landing.cell.first, landing.cell.second) + " " + landing.how;
            if (o.keyword == "ENEMY06") {
                if (nearest <= o.fire && nearest < fireballReach)
                    fault(std::string("shooter ") + o.marker + " fires on a player landing at " + at + ": from " +
                          Cell(where.first, where.second) + ", " + std::to_string(static_cast<int>(nearest)) +
                          " px away, its fireball strikes within " + std::to_string(WARNING_FRAMES) + " frames");
                continue;
            }
            const bool comes = (o.keyword != "ENEMY03" && o.keyword != "ENEMY05") || nearest <= o.sense;
            const double reach = CONTACT + (comes ? speed * WARNING_FRAMES : 0);
            if (nearest >= reach) continue;
            const int frames = nearest < CONTACT ? 0 : static_cast<int>((nearest - CONTACT) / speed) + 1;
            fault(std::string("enemy ") + o.marker + " can touch a player landing at " + at + " " +
                  (frames ? "within " + std::to_string(frames) + " frames" : "at once") + ": it can stand at " +
                  Cell(where.first, where.second) + ", " + std::to_string(static_cast<int>(nearest)) +
                  " px away, at least " + std::to_string(static_cast<int>(reach)) + " wanted");
        }
    }
}

}  // namespace

std::vector<std::string> CheckThreatRules(const StageSource& s) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& why) { faults.push_back(s.path + ": " + why); };
    CheckShootersOnScreen(s, fault);
    CheckSafeArrivals(s, fault);
    return faults;
}
