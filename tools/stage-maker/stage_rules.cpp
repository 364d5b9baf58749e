// The rules every stage keeps so that it can be won and nobody is caught in a
// place they cannot leave: checked on the source before any file is written.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "autopilot.h"
#include "dead_end_search.h"
#include "stage_moves.h"
#include "stage_source.h"

bool IsArrow(int tile) { return tile >= 3 && tile <= 6; }

void ArrowStep(int tile, int& dc, int& dr) {
    dc = tile == 3 ? 1 : tile == 4 ? -1 : 0;
    dr = tile == 5 ? -1 : tile == 6 ? 1 : 0;
}

std::string Cell(int c, int r) { return std::to_string(c) + "," + std::to_string(r); }

// Where a slide that starts on arrow cell (c, r) comes to rest, or false
// when it runs into a wall, back against itself or round in a circle.
bool SlideEnd(const StageSource& s, int c, int r, int& endC, int& endR) {
    std::set<std::pair<int, int>> seen;
    while (IsArrow(s.tile[r][c])) {
        if (!seen.insert({c, r}).second) return false;
        int dc, dr;
        ArrowStep(s.tile[r][c], dc, dr);
        int nc = c + dc, nr = r + dr;
        if (s.obstacle[nr][nc] != 0) return false;
        if (IsArrow(s.tile[nr][nc])) {
            int ndc, ndr;
            ArrowStep(s.tile[nr][nc], ndc, ndr);
            if (ndc == -dc && ndr == -dr) return false;
        }
        c = nc;
        r = nr;
    }
    endC = c;
    endR = r;
    return true;
}

Mover PlayerMover(const StageSource& s, const std::set<char>& open) {
    Mover m;
    for (const SourceObject& o : s.objects) {
        if (o.keyword == "WORP0" || o.keyword == "WORP1") m.warps[{o.col, o.row}] = {o.warpCol, o.warpRow};
        if (open.count(o.marker)) m.opened.insert({o.col, o.row});
        // Stone shoes walk over arrows either way: with a pair on the stage
        // the arrows count as floor as well.
        m.shoes = m.shoes || o.keyword == "ITEM08";
    }
    return m;
}

// Where one move from (c, r) can take the mover.
void Moves(const StageSource& s, const Mover& m, int c, int r, std::vector<CellAt>& out) {
    out.clear();
    if (!m.enemy && m.warps.count({c, r})) {
        out.push_back(m.warps.at({c, r}));
        return;
    }
    if (IsArrow(s.tile[r][c])) {
        int ec, er;
        if (SlideEnd(s, c, r, ec, er)) out.push_back({ec, er});
        if (!m.shoes) return;
    }
    const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& st : steps) {
        int nc = c + st[0], nr = r + st[1];
        if (s.obstacle[nr][nc] != 0 && !m.opened.count({nc, nr})) continue;
        int t = s.tile[nr][nc];
        if (IsArrow(t) && !m.shoes) {
            int dc, dr;
            ArrowStep(t, dc, dr);
            // Never against an arrow; the player onto one only along it.
            if (dc == -st[0] && dr == -st[1]) continue;
            if (!m.enemy && (dc != st[0] || dr != st[1])) continue;
        }
        out.push_back({nc, nr});
    }
}

std::set<CellAt> ReachFrom(const StageSource& s, const Mover& m, CellAt from) {
    std::set<CellAt> seen = {from};
    std::vector<CellAt> todo = {from}, next;
    while (!todo.empty()) {
        auto [c, r] = todo.back();
        todo.pop_back();
        Moves(s, m, c, r, next);
        for (CellAt n : next)
            if (seen.insert(n).second) todo.push_back(n);
    }
    return seen;
}

// Cells the player can reach on foot, by warps and by arrows, from the
// player's cell; `open` lists blocking objects counted as opened.
std::set<CellAt> Reach(const StageSource& s, const std::set<char>& open) {
    for (const SourceObject& o : s.objects)
        if (o.keyword == "PLAYER") return ReachFrom(s, PlayerMover(s, open), {o.col, o.row});
    return {};
}

namespace {

// Enemies that can walk or ride where the player, from some place it can
// reach, can never come again: a one-way warp or arrow ride leaves them
// stranded and the seal shut for good. The homer flies through walls to
// the player and is never stranded, and the shooter falls to its own
// fireball from afar.
void CheckStranding(const StageSource& s, const std::set<char>& everythingOpen,
                    const std::function<void(const std::string&)>& fault) {
    const Mover player = PlayerMover(s, everythingOpen);
    const std::set<CellAt> reach = Reach(s, everythingOpen);
    // Who can come to each cell: the moves backwards.
    std::map<CellAt, std::vector<CellAt>> from;
    std::vector<CellAt> next;
    for (CellAt at : reach) {
        Moves(s, player, at.first, at.second, next);
        for (CellAt n : next) from[n].push_back(at);
    }
    std::map<CellAt, bool> checked;
    for (size_t i = 0; i < s.objects.size(); ++i) {
        const SourceObject& o = s.objects[i];
        if (!IsEnemyKeyword(o.keyword) || o.keyword == "ENEMY05" || o.keyword == "ENEMY06") continue;
        Mover walker;
        walker.enemy = true;
        walker.opened = player.opened;
        // A patrol walks one way for ever: only where its walk comes back to
        // can it be left; a roamer anywhere it can go.
        std::set<CellAt> goes;
        if (o.keyword == "ENEMY00" || o.keyword == "ENEMY01") {
            for (auto [c, r] : PatrolKeepsTo(s, static_cast<int>(i))) goes.insert({c, r});
        } else {
            goes = ReachFrom(s, walker, {o.col, o.row});
        }
        for (CellAt e : goes) {
            if (IsArrow(s.tile[e.second][e.first]) || checked.count(e)) continue;
            std::set<CellAt> comers = {e};
            std::vector<CellAt> todo = {e};
            while (!todo.empty()) {
                CellAt at = todo.back();
                todo.pop_back();
                for (CellAt p : from[at])
                    if (comers.insert(p).second) todo.push_back(p);
            }
            bool reachable = std::includes(comers.begin(), comers.end(), reach.begin(), reach.end());
            checked[e] = reachable;
            if (!reachable) {
                fault(std::string("enemy ") + o.marker + " can be stranded at " + Cell(e.first, e.second) +
                      ", out of the player's reach from some place it can go");
                break;
            }
        }
    }
}

}  // namespace

int MinimumEnemies(int stage) {
    // clang-format off
    static const int wanted[13] = {0, 2, 3, 3, 4, 4, 5, 5, 6, 7, 8, 9, 12};
    // clang-format on
    return stage >= 1 && stage <= 12 ? wanted[stage] : 0;
}

int OpenCells(const StageSource& s) {
    int open = 0;
    for (int r = 0; r < FIELD; ++r)
        for (int c = 0; c < FIELD; ++c) open += s.obstacle[r][c] == 0;
    return open;
}

std::vector<std::string> CheckGameRules(const std::vector<StageSource>& stages) {
    std::vector<std::string> faults;
    // Every kind of enemy is met in at least three stages.
    for (int k = 0; k <= 6; ++k) {
        const std::string enemy = "ENEMY0" + std::to_string(k);
        int stagesWithIt = 0;
        for (const StageSource& s : stages) {
            bool here = false;
            for (const SourceObject& o : s.objects) here = here || o.keyword == enemy;
            stagesWithIt += here;
        }
        if (stagesWithIt < 3)
            faults.push_back(enemy + " in " + std::to_string(stagesWithIt) + " stages, at least 3 wanted");
    }
    return faults;
}

std::vector<std::string> CheckStageRules(const StageSource& s) {
    std::vector<std::string> faults;
    auto fault = [&](const std::string& why) { faults.push_back(s.path + ": " + why); };
    std::map<std::string, int> count;
    int enemies = 0, keys = 0;
    for (const SourceObject& o : s.objects) {
        ++count[o.keyword];
        if (IsEnemyKeyword(o.keyword)) ++enemies;
        if (o.key) ++keys;
        if (o.key && !IsEnemyKeyword(o.keyword)) fault(std::string("only enemies carry keys: ") + o.marker);
        if (o.col < 1 || o.row < 1 || o.col > FIELD - 2 || o.row > FIELD - 2)
            fault(std::string("object outside the field: ") + o.marker);
    }
    if (count["PLAYER"] != 1) fault("one player");
    if (count["DOOR0"] != 1) fault("one sealed exit");
    if (count["STAIRS"] != 1) fault("one stairs");
    if (enemies < 1) fault("at least one enemy");
    if (keys != count["DOOR1"]) fault("as many keys carried as locked doors");
    for (int k = 0; k <= 6; ++k) {
        std::string enemy = "ENEMY0" + std::to_string(k), weapon = "ITEM0" + std::to_string(k);
        if (count[enemy] > 0 && count[weapon] == 0) fault(enemy + " without its weapon");
        // A spare weapon, once its enemies are gone, could never be put down.
        if (count[weapon] > count[enemy]) fault(weapon + " more often than " + enemy);
    }

    // Outer ring an obstacle, drawn as wall or void; every cell one can stand on drawn.
    for (int i = 0; i < FIELD; ++i)
        for (auto [r, c] : {std::pair{0, i}, {FIELD - 1, i}, {i, 0}, {i, FIELD - 1}})
            if ((s.tile[r][c] != 1 && s.tile[r][c] != 7) || s.obstacle[r][c] == 0)
                fault("outer ring open at " + Cell(c, r));
    // A wall is drawn only where it bounds something: a wall tile with walls
    // all round is a doubled or thick wall, a lone line in the void.
    for (int r = 0; r < FIELD; ++r)
        for (int c = 0; c < FIELD; ++c) {
            if (s.tile[r][c] != 1) continue;
            bool bounds = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    int nr = r + dr, nc = c + dc;
                    if (nr >= 0 && nc >= 0 && nr < FIELD && nc < FIELD && s.tile[nr][nc] != 1) bounds = true;
                }
            if (!bounds) fault("wall at " + Cell(c, r) + " bounds nothing: doubled or thick");
        }
    // Room to explore, and more of it as the game goes on.
    const int open = OpenCells(s);
    const int openWanted = s.number >= 9 ? 900 : s.number >= 4 ? 500 : 0;
    if (open < openWanted)
        fault("open field of " + std::to_string(open) + " cells, at least " + std::to_string(openWanted) + " wanted");
    if (enemies < MinimumEnemies(s.number))
        fault(std::to_string(enemies) + " enemies, at least " + std::to_string(MinimumEnemies(s.number)) + " wanted");
    if (s.wrongMoves.empty()) fault("no wrong move to try");
    for (const WrongMove& move : s.wrongMoves) {
        const SourceObject* enemy = move.enemy ? s.Find(move.enemy) : nullptr;
        if (move.expect == "unbeatable" && (!enemy || !IsEnemyKeyword(enemy->keyword)))
            fault("wrong move " + move.name + " names no enemy to be left unbeatable");
        if (move.expect == "no-shoes" && !count["ITEM08"]) fault("wrong move " + move.name + ": no shoes to lose");
        if (move.expect == "stranded" && !s.Find(move.enemy))
            fault("wrong move " + move.name + " names no marker in the room it strands the player in");
    }
    for (int r = 0; r < FIELD; ++r)
        for (int c = 0; c < FIELD; ++c)
            if (s.obstacle[r][c] == 0 && s.tile[r][c] >= 7) fault("free cell not drawn at " + Cell(c, r));

    // Warps: onto free floor, never onto or beside another warp's reach, never on a slide.
    std::set<std::pair<int, int>> warpCells, arrowPath;
    for (const SourceObject& o : s.objects)
        if (o.keyword == "WORP0" || o.keyword == "WORP1") warpCells.insert({o.col, o.row});
    for (int r = 1; r < FIELD - 1; ++r)
        for (int c = 1; c < FIELD - 1; ++c) {
            if (!IsArrow(s.tile[r][c])) continue;
            int ec, er;
            if (!SlideEnd(s, c, r, ec, er)) {
                fault("arrow at " + Cell(c, r) + " carries into a wall, against an arrow or round in a circle");
                continue;
            }
            arrowPath.insert({c, r});
            arrowPath.insert({ec, er});
        }
    for (const SourceObject& o : s.objects) {
        if (o.keyword != "WORP0" && o.keyword != "WORP1") continue;
        if (arrowPath.count({o.col, o.row})) fault(std::string("warp on a slide's path: ") + o.marker);
        if (!o.warpTo) fault(std::string("warp without destination: ") + o.marker);
        if (s.obstacle[o.warpRow][o.warpCol] != 0 || IsArrow(s.tile[o.warpRow][o.warpCol]))
            fault(std::string("warp onto no free floor: ") + o.marker);
        for (auto [c, r] : warpCells)
            if (std::hypot(40.0 * (c - o.warpCol), 40.0 * (r - o.warpRow)) < 20)
                fault(std::string("warp lands on a warp: ") + o.marker);
    }

    // The stairs only behind the sealed door; everything to take within reach.
    std::set<char> passable;
    for (const SourceObject& o : s.objects)
        if (o.keyword == "DOOR1" || o.keyword == "BARRICADE") passable.insert(o.marker);
    auto closed = Reach(s, passable);
    for (const SourceObject& o : s.objects) {
        if (o.keyword == "DOOR0") passable.insert(o.marker);
    }
    auto all = Reach(s, passable);
    CheckStranding(s, passable, fault);
    const std::vector<std::string> threats = CheckThreatRules(s);
    for (const SourceObject& o : s.objects) {
        bool take = o.keyword.rfind("ITEM", 0) == 0 || o.keyword == "DOOR1" || o.keyword == "BARRICADE";
        if (take && !closed.count({o.col, o.row})) fault(std::string("out of reach: ") + o.marker);
        if (o.keyword == "DOOR0" && !closed.count({o.col - 1, o.row}) && !closed.count({o.col + 1, o.row}) &&
            !closed.count({o.col, o.row - 1}) && !closed.count({o.col, o.row + 1}))
            fault("the sealed exit out of reach");
        if (o.keyword == "STAIRS") {
            if (closed.count({o.col, o.row})) fault("stairs reachable without breaking the seal");
            if (!all.count({o.col, o.row})) fault("stairs out of reach");
        }
    }

    if (s.number == 12) {
        if (enemies < 8) fault("stage 12 holds at least eight enemies");
        for (int r : {15, 19}) {
            if (s.obstacle[r][16] != 0 || s.tile[r][16] != 0)
                fault("stage 12 keeps 16," + std::to_string(r) + " free floor");
            for (const SourceObject& o : s.objects)
                if (o.col == 16 && o.row == r) fault("stage 12 keeps 16," + std::to_string(r) + " free of objects");
        }
    }
    // Every way to lose the stage without a hit is one that a wrong move,
    // played in the game, makes: searched on a stage whose map and objects
    // keep the rules above.
    if (faults.empty())
        for (const std::string& f : CheckDeadEnds(s, PlayLosingWrongMoves(s))) faults.push_back(f);
    faults.insert(faults.end(), threats.begin(), threats.end());
    return faults;
}
