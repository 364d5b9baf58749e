// The design rules about being hit without warning: a shooter never fires
// from beyond the screen, and a player who arrives by a warp or a slide and
// stands still has time to see what comes before it touches.
#include <algorithm>
#include <bit>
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

using Steps = std::function<void(CellAt, std::vector<CellAt>&)>;

// How each kind of enemy steps over the field, doors and barricades in
// `opened` counted open: a patrol along its own line (the arrows may carry it
// to another); the wanderer and the bouncer over every floor they can walk or
// ride; the chaser, whose paths step diagonally too, the same with the
// diagonals; the shooter, whose paths keep off slippery floor, over the plain
// floor. The homer and a shooter that always fires before it chases take no
// step: none is given.
Steps StepsOf(const StageSource& s, const SourceObject& o, const std::set<CellAt>& opened) {
    Mover walker;
    walker.enemy = true;
    walker.opened = opened;
    auto walk = [&s, walker](CellAt at, std::vector<CellAt>& out) { Moves(s, walker, at.first, at.second, out); };
    if (o.keyword == "ENEMY00" || o.keyword == "ENEMY01") {
        const bool across = o.keyword == "ENEMY00";
        return [&s, walk, across](CellAt at, std::vector<CellAt>& out) {
            walk(at, out);
            if (IsArrow(s.tile[at.second][at.first])) return;
            std::erase_if(out, [&](CellAt n) { return across ? n.second != at.second : n.first != at.first; });
        };
    }
    if (o.keyword == "ENEMY02" || o.keyword == "ENEMY04") return walk;
    if (o.keyword == "ENEMY03")
        return [&s, walk, opened](CellAt at, std::vector<CellAt>& out) {
            walk(at, out);
            if (!IsArrow(s.tile[at.second][at.first])) AddDiagonals(s, opened, at, true, out);
        };
    if (o.keyword == "ENEMY06" && o.sense > o.fire)
        return [&s, walker, opened](CellAt at, std::vector<CellAt>& out) {
            Moves(s, walker, at.first, at.second, out);
            std::erase_if(out, [&](CellAt n) { return IsArrow(s.tile[n.second][n.first]); });
            AddDiagonals(s, opened, at, false, out);
        };
    return nullptr;
}

// Where each kind of enemy can stand, by the steps above from where it waits;
// the homer, and the shooter that never chases, only where it waits.
EnemyReach ReachOf(const StageSource& s, const SourceObject& o, const std::set<CellAt>& opened) {
    EnemyReach reach;
    const Steps steps = StepsOf(s, o, opened);
    if (!steps) return {{{o.col, o.row}}, 0};
    // A chasing step overshoots a corner by less than one frame's travel.
    reach.margin = o.keyword == "ENEMY03" ? 2.5 : o.keyword == "ENEMY06" ? 1.5 : 0;
    reach.cells = Flood({o.col, o.row}, steps);
    return reach;
}

double SpeedOf(const std::string& keyword) {
    // As the stage loading sets them, pixels a frame.
    static const std::map<std::string, double> speeds = {{"ENEMY00", 0.5}, {"ENEMY01", 1},   {"ENEMY02", 3},
                                                         {"ENEMY03", 2.5}, {"ENEMY04", 2.7}, {"ENEMY05", 2},
                                                         {"ENEMY06", 1.5}};
    return speeds.at(keyword);
}

std::set<CellAt> CellsOf(const StageSource& s, const std::set<char>& markers) {
    std::set<CellAt> cells;
    for (const SourceObject& o : s.objects)
        if (markers.count(o.marker)) cells.insert({o.col, o.row});
    return cells;
}

std::set<CellAt> Opened(const StageSource& s) {
    std::set<char> open;
    for (const SourceObject& o : s.objects)
        if (o.keyword == "DOOR1" || o.keyword == "BARRICADE") open.insert(o.marker);
    return CellsOf(s, open);
}

// Every cell the player's corner can pass over from the cells `reach` it
// stands at: those and the whole of every arrow run it rides from them.
std::set<CellAt> WithRides(const StageSource& s, std::set<CellAt> reach) {
    for (CellAt at : std::set<CellAt>(reach))
        for (int c = at.first, r = at.second, dc, dr; IsArrow(s.tile[r][c]); c += dc, r += dr) {
            reach.insert({c, r});
            ArrowStep(s.tile[r][c], dc, dr);
        }
    return reach;
}

// The cells of `reach` from which the player can still go on to one of `to`,
// `open` counted opened.
std::set<CellAt> ComingTo(const StageSource& s, const std::set<char>& open, const std::set<CellAt>& reach,
                          const std::set<CellAt>& to) {
    const Mover player = PlayerMover(s, open);
    std::map<CellAt, std::vector<CellAt>> from;
    std::vector<CellAt> next;
    for (CellAt at : reach) {
        Moves(s, player, at.first, at.second, next);
        for (CellAt n : next) from[n].push_back(at);
    }
    std::set<CellAt> coming;
    std::vector<CellAt> todo;
    for (CellAt at : to)
        if (reach.count(at) && coming.insert(at).second) todo.push_back(at);
    while (!todo.empty()) {
        const CellAt at = todo.back();
        todo.pop_back();
        for (CellAt p : from[at])
            if (coming.insert(p).second) todo.push_back(p);
    }
    return coming;
}

// What the player can have opened while enemy `standing` is still on its
// feet, as the largest sets of blocking objects: each locked door takes a
// key, and the keys are those of the other enemies the player can come to
// through the doors opened so far (a homer comes to the player, a shooter is
// beaten from afar); the enemy's own key stays with it until it falls. On a
// stage with a shooter every barricade counts broken, as its fireballs fly
// through walls to wherever the player stands.
std::vector<std::set<char>> OpenableWhileStanding(const StageSource& s, const SourceObject& standing) {
    std::vector<const SourceObject*> doors, carriers;
    std::set<char> broken;
    const bool shooters = std::any_of(s.objects.begin(), s.objects.end(),
                                      [](const SourceObject& o) { return o.keyword == "ENEMY06"; });
    for (const SourceObject& o : s.objects) {
        if (o.keyword == "DOOR1") doors.push_back(&o);
        if (o.keyword == "BARRICADE" && shooters) broken.insert(o.marker);
        if (o.key && &o != &standing && IsEnemyKeyword(o.keyword)) carriers.push_back(&o);
    }
    auto markers = [&](unsigned mask) {
        std::set<char> open = broken;
        for (size_t d = 0; d < doors.size(); ++d)
            if (mask >> d & 1) open.insert(doors[d]->marker);
        return open;
    };
    // Doors opened in any order the keys allow: a search over which are open.
    std::set<unsigned> seen = {0}, ends;
    std::vector<unsigned> todo = {0};
    while (!todo.empty()) {
        const unsigned mask = todo.back();
        todo.pop_back();
        const std::set<char> open = markers(mask);
        const std::set<CellAt> player = Reach(s, open), cells = CellsOf(s, open);
        int keys = 0;
        for (const SourceObject* carrier : carriers) {
            const std::set<CellAt> met = carrier->keyword == "ENEMY05" || carrier->keyword == "ENEMY06"
                                             ? player
                                             : ReachOf(s, *carrier, cells).cells;
            keys += std::any_of(met.begin(), met.end(), [&](CellAt at) { return player.count(at) > 0; });
        }
        bool more = false;
        for (size_t d = 0; d < doors.size() && keys > std::popcount(mask); ++d) {
            const auto [c, r] = std::pair{doors[d]->col, doors[d]->row};
            if (mask >> d & 1 ||
                !(player.count({c - 1, r}) || player.count({c + 1, r}) || player.count({c, r - 1}) ||
                  player.count({c, r + 1})))
                continue;
            more = true;
            if (seen.insert(mask | 1u << d).second) todo.push_back(mask | 1u << d);
        }
        if (!more) ends.insert(mask);
    }
    std::vector<std::set<char>> sets;
    for (unsigned mask : ends) sets.push_back(markers(mask));
    return sets;
}

// Where the player can stand, for asking what lies near it.
struct Spots {
    std::set<CellAt> cells;
    bool at[FIELD][FIELD] = {};
    explicit Spots(std::set<CellAt> from) : cells(std::move(from)) {
        for (auto [c, r] : cells) at[r][c] = true;
    }
};

// Whether some corner in `b` lies within `radius` of a corner the player can
// stand at.
bool WithinOf(const Spots& player, const Box& b, double radius) {
    const int reach = static_cast<int>(radius / TILE) + 2;
    const int c0 = std::max(0, static_cast<int>(b.x0 / TILE) - reach), c1 = std::min(FIELD - 1, static_cast<int>(b.x1 / TILE) + reach);
    const int r0 = std::max(0, static_cast<int>(b.y0 / TILE) - reach), r1 = std::min(FIELD - 1, static_cast<int>(b.y1 / TILE) + reach);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (player.at[r][c] && Gap(b, Spread(player.cells, {c, r}, 0)) <= radius) return true;
    return false;
}

// Where a chaser can be led: it plans and walks toward the player only while
// the player is within its sense radius, so every corner it passes lies that
// close to one where the player stood, and it stays wherever the player
// leaves it, by a warp or a ride as well as on foot.
std::set<CellAt> LedChaser(const StageSource& s, const SourceObject& o, const std::set<CellAt>& opened,
                           const Spots& player) {
    const EnemyReach walks = ReachOf(s, o, opened);
    const double radius = o.sense + SpeedOf(o.keyword);
    auto near = [&](CellAt at) { return WithinOf(player, Spread(walks.cells, at, walks.margin), radius); };
    // Until it first moves, it sits exactly on its own corner.
    const double c = TILE * o.col, r = TILE * o.row;
    if (!WithinOf(player, {c, r, c, r}, radius)) return {{o.col, o.row}};
    const Steps steps = StepsOf(s, o, opened);
    return Flood({o.col, o.row}, [&](CellAt at, std::vector<CellAt>& out) {
        steps(at, out);
        std::erase_if(out, [&](CellAt n) { return !near(n); });
    });
}

// Where a homer can be led: it flies straight at the player through walls
// and slippery floor while the player is within its sense radius, so over any
// cell of the field that lies that close to where the player can stand,
// joined to where it waits.
std::set<CellAt> LedHomer(const SourceObject& o, const Spots& player) {
    const double radius = o.sense + SpeedOf(o.keyword);
    auto near = [&](CellAt at) {
        const auto [c, r] = at;
        return c >= 1 && r >= 1 && c < FIELD - 1 && r < FIELD - 1 &&
               WithinOf(player, {TILE * c, TILE * r, TILE * (c + 1), TILE * (r + 1)}, radius);
    };
    // Until it first moves, it sits exactly on its own corner.
    const double c = TILE * o.col, r = TILE * o.row;
    if (!WithinOf(player, {c, r, c, r}, radius)) return {{o.col, o.row}};
    return Flood({o.col, o.row}, [&](CellAt at, std::vector<CellAt>& out) {
        out.clear();
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr)
                if ((dc || dr) && near({at.first + dc, at.second + dr})) out.push_back({at.first + dc, at.second + dr});
    });
}

struct Landing {
    CellAt cell;
    std::string how;
    Box at;
    std::set<CellAt> from;  // where the player steps on to arrive there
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
                {{o.warpCol, o.warpRow}, std::string("by warp ") + o.marker, point({o.warpCol, o.warpRow}), {{o.col, o.row}}});
    if (s.number == 12) landings.push_back({{16, 15}, "by the hidden warp", point({16, 15}), {{16, 19}}});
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
            auto [it, fresh] = slides.try_emplace({ec, er}, Landing{{ec, er}, "by the arrows from " + Cell(c, r), b, {}});
            it->second.from.insert({c, r});
            if (!fresh) {
                Box& a = it->second.at;
                a = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
            }
        }
    for (auto& [cell, landing] : slides) landings.push_back(landing);
    return landings;
}

// Every cell enemy `o` can be at while it stands, whatever the player has
// opened by then, when the player arrives at `landing`: a walker over its
// room with those doors and barricades open, a chaser or a homer wherever
// the player can lead it on the way to where it steps on for the landing.
// A landing whose warp or arrows the player cannot step on while the enemy
// stands, with these doors open, sets nobody down near it.
EnemyReach WhereItCanBe(const StageSource& s, const SourceObject& o, const std::vector<std::set<char>>& openable,
                        const Landing& landing) {
    EnemyReach all;
    for (const std::set<char>& open : openable) {
        const std::set<CellAt> player = Reach(s, open);
        if (std::none_of(landing.from.begin(), landing.from.end(), [&](CellAt at) { return player.count(at); }))
            continue;
        const std::set<CellAt> opened = CellsOf(s, open);
        EnemyReach here = ReachOf(s, o, opened);
        if (o.keyword == "ENEMY03" || o.keyword == "ENEMY05") {
            const Spots player(WithRides(s, ComingTo(s, open, Reach(s, open), landing.from)));
            here.cells = o.keyword == "ENEMY03" ? LedChaser(s, o, opened, player) : LedHomer(o, player);
        }
        all.cells.insert(here.cells.begin(), here.cells.end());
        all.margin = here.margin;
    }
    return all;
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
    const std::set<CellAt> player = WithRides(s, Reach(s, open));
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
// its speed. Where it goes at random, it may have gone anywhere it can. The
// homer and the chaser come only while the player is within their sense
// radius, and the shooter touches only when the floor carries it, so it is
// its fireball that must not reach the landing in time.
void CheckSafeArrivals(const StageSource& s, const std::function<void(const std::string&)>& fault) {
    // Only where the player can step on does it land: arrows that only an
    // enemy rides, or a warp beyond the player's reach, set nobody down.
    std::set<char> everything;
    for (const SourceObject& o : s.objects)
        if (o.keyword == "DOOR0" || o.keyword == "DOOR1" || o.keyword == "BARRICADE") everything.insert(o.marker);
    const std::set<CellAt> reach = Reach(s, everything);
    std::vector<Landing> landings;
    for (const Landing& landing : Landings(s))
        if (std::any_of(landing.from.begin(), landing.from.end(), [&](CellAt at) { return reach.count(at); }))
            landings.push_back(landing);
    // The fireball is fired 40 px out and hits under 15 px of the player's
    // corner, its own 7 px across and down from the shooter's.
    const double fireballReach = FIREBALL_START + FIREBALL_SPEED * WARNING_FRAMES + FIREBALL_HIT + FIREBALL_OFFSET;
    for (const SourceObject& o : s.objects) {
        if (!IsEnemyKeyword(o.keyword)) continue;
        const std::vector<std::set<char>> openable = OpenableWhileStanding(s, o);
        const double speed = SpeedOf(o.keyword);
        EnemyReach enemy;
        for (const Landing& landing : landings) {
            enemy = WhereItCanBe(s, o, openable, landing);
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
