// The dead-end search over a stage's abstract states (see the header).
#include "dead_end_search.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include "stage_moves.h"

namespace {

constexpr int CELLS = FIELD * FIELD;
using CellSet = std::bitset<CELLS>;

int Col(int cell) { return cell % FIELD; }
int Row(int cell) { return cell / FIELD; }
int At(int c, int r) { return r * FIELD + c; }
std::string CellText(int cell) { return Cell(Col(cell), Row(cell)); }
double Apart(int a, int b) { return 40.0 * std::hypot(Col(a) - Col(b), Row(a) - Row(b)); }

const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Stage 12's shortcut: a warp at column 16, row 19 up to row 15, opened by
// the defeat by contact that leaves seven enemies.
constexpr int HIDDEN_WARP_FROM = 19 * FIELD + 16, HIDDEN_WARP_TO = 15 * FIELD + 16, HIDDEN_WARP_LEFT = 7;

// The player walks 5 px a frame, takes an item under 20 px and a reflected
// fireball, sent 40 px ahead, flies 8 px a frame and beats its shooter under 35 px.
constexpr double WALK = 5, TAKE_REACH = 20, FIREBALL_AHEAD = 40, FIREBALL_SPEED = 8, OWN_SHOOTER = 35;

int KindDigit(const std::string& keyword) { return keyword.back() - '0'; }
bool Follows(const std::string& keyword) { return keyword == "ENEMY03" || keyword == "ENEMY05"; }

uint64_t Mix(uint64_t h, uint64_t v) { return (h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2))) * 0xC2B2AE3D27D4EB4Full; }

// What a graph of the player's moves depends on beside the cell.
struct ReachKey {
    int cell;
    uint64_t opened;
    bool seal, shoes, hidden;
    uint64_t sticky;    // items the player's hands would take as it passes over them
    uint64_t blocking;  // patrols standing in a lane the player cannot get past them in
    bool operator==(const ReachKey&) const = default;
};
struct ReachKeyHash {
    size_t operator()(const ReachKey& k) const {
        uint64_t h = Mix(k.opened, uint64_t(k.cell) << 3 | k.seal << 2 | k.shoes << 1 | k.hidden);
        return Mix(Mix(h, k.sticky), k.blocking);
    }
};
struct StateHash {
    size_t operator()(const PlayState& s) const {
        uint64_t h = uint64_t(s.cell) | uint64_t(s.weapon + 1) << 12 | uint64_t(s.key) << 16 | uint64_t(s.shoes) << 17 |
                     uint64_t(s.hiddenWarp) << 18;
        h = Mix(Mix(Mix(h, s.standing), s.lying), s.opened);
        for (int16_t p : s.place) h = Mix(h, uint64_t(uint16_t(p)));
        return h;
    }
};

// Where the player can go from one cell: every cell, and for each the room
// (the cells it can go to and come back from) named by its lowest cell.
struct Reach {
    CellSet in;
    std::vector<uint16_t> room;
};

// What a shooter's fire can do to a player in one room: the barricades it
// breaks (each with a cell the player stands on for it), a cell in line with
// the shooter within its range, a cell within its range at all (-1: none),
// and the weapons lying near enough to a cell in line to be taken while the
// fireball sent back from there flies home (each with that cell).
struct ShooterReach {
    std::vector<std::pair<int, int>> breaks;
    int lineTo = -1, rangeTo = -1;
    std::vector<std::pair<int, int>> grabs;
};

// A patrol's walk: the cells it comes to, the cells it turns back at, and
// whether it keeps to one straight line (it rides no arrows).
struct PatrolLine {
    CellSet cells;
    CellSet keepsTo;  // the cells it comes back to for ever, once its walk repeats
    std::set<int> ends;
    bool straight = true;
    int length = 0;
};

// How one move can end. The words are made only for a move that is told.
using MoveType = MoveKind;
struct Move {
    PlayState to;
    MoveType type;
    int object = -1, other = -1, cell = -1, cell2 = -1;
    int place = -1;  // what MovePlace names
};

// What the player can do in one room, the same for every state that stands
// there with the same blockers open: worked out once.
struct ShoeWalk {
    int arrow, exit, patch;
    uint64_t items;  // items lying on the patch, one of which the walk may take
};
struct RoomFacts {
    std::vector<int> cells;                      // the room's cells
    CellSet bits;                                // the same, as a set
    std::vector<int> downstream;                 // rooms reached one way from it
    uint64_t itemsHere = 0;                      // weapons and shoes lying in the room
    uint64_t enemiesMet = 0;                     // enemies, but chasers and homers, met from it
    std::vector<std::pair<int, int>> doorSides;  // a locked door and a cell of the room beside it
    std::vector<ShoeWalk> shoeWalks;             // arrows stepped onto in shoes, and a cell stepped off onto
};

class Search {
public:
    explicit Search(const StageSource& s) : s_(s) {
        for (int i = 0; i < static_cast<int>(s.objects.size()); ++i) {
            const SourceObject& o = s.objects[i];
            const int cell = At(o.col, o.row);
            if (o.keyword == "WORP0" || o.keyword == "WORP1") warpTo_[cell] = At(o.warpCol, o.warpRow);
            if (o.keyword == "DOOR1" || o.keyword == "BARRICADE") {
                blocker_[cell] = i;
                allOpen_ |= uint64_t(1) << i;
            }
            if (o.keyword == "BARRICADE") barricades_.push_back(i);
            if (o.keyword == "DOOR1") doors_.push_back(i);
            if (o.keyword == "DOOR0") door0_ = cell;
            if (o.keyword == "STAIRS") stairs_ = cell;
            if (o.keyword == "PLAYER") start_ = cell;
            if (IsEnemyKeyword(o.keyword)) enemies_.push_back(i);
            if (o.keyword == "ENEMY00" || o.keyword == "ENEMY01") patrols_.push_back(i);
            if (IsWeaponKeyword(o.keyword) || o.keyword == "ITEM08") items_.push_back(i);
        }
        followers_ = Followers(s);
        slotOf_.assign(s.objects.size(), -1);
        for (int k = 0; k < static_cast<int>(followers_.size()); ++k) slotOf_[followers_[k]] = k;
        if (Fits()) {
            FindPassageItems();
            FindTwins();
        }
    }

    // An item the player's hands take as it passes: one lying on the arrows
    // (taken as the slide carries the player over it), or one lying where the
    // way goes, which walled off would cut some cells off the player's reach.
    void FindPassageItems() {
        std::map<int, int> sticky;
        for (int i : items_)
            if (Arrow(At(s_.objects[i].col, s_.objects[i].row))) sticky[At(s_.objects[i].col, s_.objects[i].row)] = i;
        const CellSet all = ReachOf({start_, allOpen_, true, false, true, 0, 0}).in;
        for (int i : items_) {
            const int cell = At(s_.objects[i].col, s_.objects[i].row);
            if (Arrow(cell)) continue;
            stickyAt_ = {{cell, i}};
            CellSet around = ReachOf({start_, allOpen_, true, false, true, uint64_t(1) << i, 0}).in;
            around.set(cell);
            if (around != all) sticky[cell] = i;
        }
        stickyAt_ = sticky;
        for (auto [cell, i] : sticky) stickyItems_ |= uint64_t(1) << i;
        reach_.clear();
    }
    // The passing items that the hands of `st` would take.
    uint64_t Sticky(const PlayState& st) const {
        uint64_t sticky = 0;
        for (int i : items_) {
            if (!((stickyItems_ & st.lying) >> i & 1)) continue;
            const bool shoes = s_.objects[i].keyword == "ITEM08";
            if (shoes ? !st.shoes : st.weapon < 0 && !st.key) sticky |= uint64_t(1) << i;
        }
        return sticky;
    }

    // The least graph of the player's moves (nothing open, in stone shoes)
    // has a subset of every graph's moves, so objects in one of its rooms
    // share a room in all of them. Items the hands take in passing stand
    // where they lie, and are never merged.
    void FindTwins() {
        const int n = static_cast<int>(s_.objects.size());
        twin_.assign(n, 0);
        twinBefore_.assign(n, -1);
        for (int i = 0; i < n; ++i) twin_[i] = i;
        auto roomOf = [&](int i) {
            const int cell = At(s_.objects[i].col, s_.objects[i].row);
            return static_cast<int>(ReachOf({cell, 0, false, true, false, 0, 0}).room[cell]);
        };
        auto alike = [&](int a, int b) {
            const SourceObject &x = s_.objects[a], &y = s_.objects[b];
            if (x.keyword != y.keyword) return false;
            if (Follows(x.keyword) || x.keyword == "ENEMY00" || x.keyword == "ENEMY01") return false;
            if (IsEnemyKeyword(x.keyword))
                return !x.key && !y.key && x.fire == y.fire && EnemyArea(a, 0) == EnemyArea(b, 0) &&
                       EnemyArea(a, allOpen_) == EnemyArea(b, allOpen_);
            if ((stickyItems_ >> a | stickyItems_ >> b) & 1) return false;
            return (IsWeaponKeyword(x.keyword) || x.keyword == "ITEM08") && roomOf(a) == roomOf(b);
        };
        for (int i = 0; i < n; ++i) {
            if (twin_[i] != i) continue;
            std::vector<int> group = {i};
            for (int j = i + 1; j < n; ++j)
                if (twin_[j] == j && alike(i, j)) {
                    twin_[j] = i;
                    twinBefore_[j] = group.back();
                    group.push_back(j);
                }
            if (group.size() > 1) twins_.push_back(group);
        }
    }
    int TwinOf(int object) const { return object >= 0 && object < static_cast<int>(twin_.size()) ? twin_[object] : object; }

    // Alike objects told apart only by which of them are left: the first ones.
    static uint64_t Canonical(uint64_t bits, const std::vector<std::vector<int>>& twins) {
        for (const std::vector<int>& group : twins) {
            int left = 0;
            for (int i : group) {
                left += bits >> i & 1;
                bits &= ~(uint64_t(1) << i);
            }
            for (int k = 0; k < left; ++k) bits |= uint64_t(1) << group[k];
        }
        return bits;
    }

    bool Fits() const { return s_.objects.size() <= 64 && followers_.size() <= MAX_FOLLOWERS; }
    const StageSource& Stage() const { return s_; }

    bool Passable(int cell, uint64_t opened, bool seal) const {
        if (s_.obstacle[Row(cell)][Col(cell)] == 0) return true;
        if (blocker_.count(cell)) return opened >> blocker_.at(cell) & 1;
        return seal && cell == door0_;
    }
    int Tile(int cell) const { return s_.tile[Row(cell)][Col(cell)]; }
    bool Arrow(int cell) const { return IsArrow(Tile(cell)); }
    int WarpFrom(int cell, bool hidden) const {
        if (warpTo_.count(cell)) return warpTo_.at(cell);
        return hidden && s_.number == 12 && cell == HIDDEN_WARP_FROM ? HIDDEN_WARP_TO : -1;
    }
    bool Against(int arrowCell, int dc, int dr) const {
        int ac, ar;
        ArrowStep(Tile(arrowCell), ac, ar);
        return ac == -dc && ar == -dr;
    }

    // The cells a slide that starts on arrow cell `cell` crosses after it,
    // to the one it comes to rest on; empty when it runs into a wall, back
    // against itself or round in a circle.
    const std::vector<int>& SlidePath(int cell) {
        auto& slot = slides_[cell];
        if (slot) return *slot;
        slot = std::make_unique<std::vector<int>>();
        std::vector<int>& path = *slot;
        std::set<int> seen;
        int c = cell;
        while (Arrow(c)) {
            int dc, dr;
            ArrowStep(Tile(c), dc, dr);
            const int n = At(Col(c) + dc, Row(c) + dr);
            if (!seen.insert(c).second || s_.obstacle[Row(n)][Col(n)] != 0 || (Arrow(n) && Against(n, dc, dr))) {
                path.clear();
                return path;
            }
            path.push_back(c = n);
        }
        return path;
    }

    // The player's moves out of one cell: a warp carries it on, an arrow
    // carries it to the slide's end (or to an item on the way that its hands
    // take), and it steps onto any free neighbour but an arrow it would walk
    // against or a lane a patrol holds; in stone shoes it keeps off the
    // arrows (a step onto one is the walk that breaks them, played on its own).
    void PlayerMoves(int cell, const ReachKey& k, const CellSet* lanes, std::vector<int>& out) {
        out.clear();
        if (stickyAt_.count(cell) && (k.sticky >> stickyAt_.at(cell) & 1)) return;  // taken, and the hands are full
        if (const int to = WarpFrom(cell, k.hidden); to >= 0) return out.push_back(to);
        if (Arrow(cell)) {
            if (k.shoes) return;  // stone shoes walk the arrows: walked off, they break
            for (int p : SlidePath(cell))
                if (p == SlidePath(cell).back() || (stickyAt_.count(p) && (k.sticky >> stickyAt_.at(p) & 1)))
                    return out.push_back(p);
            return;
        }
        for (const auto& st : steps) {
            const int n = At(Col(cell) + st[0], Row(cell) + st[1]);
            if (!Passable(n, k.opened, k.seal) || (lanes && lanes->test(n))) continue;
            if (Arrow(n) && (k.shoes || Against(n, st[0], st[1]))) continue;
            out.push_back(n);
        }
    }

    // A cell the player can stand still on.
    bool Standable(int cell, bool hidden) const { return !Arrow(cell) && WarpFrom(cell, hidden) < 0; }
    // A cell a state can settle on: one to stand on, or an item its hands take in passing.
    bool Settles(int cell, const ReachKey& k) const {
        return Standable(cell, k.hidden) || (stickyAt_.count(cell) && (k.sticky >> stickyAt_.at(cell) & 1));
    }

    const Reach& ReachOf(const ReachKey& k) {
        auto found = reach_.find(k);
        if (found != reach_.end()) return *found->second;
        auto r = std::make_unique<Reach>();
        r->room.assign(CELLS, 0);
        CellSet lanes;
        for (int p : patrols_)
            if (k.blocking >> p & 1) lanes |= LaneOf(p, k.opened);
        const CellSet* blocked = k.blocking ? &lanes : nullptr;
        // Tarjan's strongly connected parts over the cells reachable from k.cell.
        std::vector<int> index(CELLS, -1), low(CELLS, 0), stack;
        std::vector<char> onStack(CELLS, 0);
        struct Frame {
            int cell;
            std::vector<int> next;
            size_t at;
        };
        std::vector<Frame> calls;
        int counter = 0;
        auto enter = [&](int cell) {
            index[cell] = low[cell] = counter++;
            stack.push_back(cell);
            onStack[cell] = 1;
            r->in.set(cell);
            Frame f{cell, {}, 0};
            PlayerMoves(cell, k, blocked, f.next);
            calls.push_back(std::move(f));
        };
        enter(k.cell);
        while (!calls.empty()) {
            Frame& f = calls.back();
            if (f.at < f.next.size()) {
                const int n = f.next[f.at++];
                if (index[n] < 0) {
                    enter(n);
                } else if (onStack[n]) {
                    low[f.cell] = std::min(low[f.cell], index[n]);
                }
                continue;
            }
            const int cell = f.cell;
            if (low[cell] == index[cell]) {
                std::vector<int> part;
                int c;
                do {
                    c = stack.back();
                    stack.pop_back();
                    onStack[c] = 0;
                    part.push_back(c);
                } while (c != cell);
                const int lowest = *std::min_element(part.begin(), part.end());
                for (int p : part) r->room[p] = static_cast<uint16_t>(lowest);
            }
            calls.pop_back();
            if (!calls.empty()) low[calls.back().cell] = std::min(low[calls.back().cell], low[cell]);
        }
        return *(reach_[k] = std::move(r));
    }

    ReachKey KeyOf(const PlayState& st, int cell) {
        return {cell, st.opened, st.standing == 0, st.shoes, st.hiddenWarp, Sticky(st),
                st.standing & BlockingPatrols(st.opened)};
    }
    // The room of `cell` in the graph of `st`, by name.
    int RoomOf(const PlayState& st, int cell) { return ReachOf(KeyOf(st, cell)).room[cell]; }

    // The state's cell made the name of its room; a warp cell is where it
    // leads; alike objects and followers' rooms named the same way.
    PlayState Settle(PlayState st) {
        // A player on a warp or on the arrows is on its way: it settles where
        // the warp or the slide sets it down (or on an item its hands take).
        for (int hops = 0; hops < 8; ++hops) {
            if (const int to = WarpFrom(st.cell, st.hiddenWarp); to >= 0) {
                st.cell = to;
                continue;
            }
            if (!Arrow(st.cell) || st.shoes || SlidePath(st.cell).empty()) break;
            const uint64_t sticky = Sticky(st);
            if (stickyAt_.count(st.cell) && (sticky >> stickyAt_.at(st.cell) & 1)) break;
            for (int p : SlidePath(st.cell)) {
                st.cell = p;
                if (stickyAt_.count(p) && (sticky >> stickyAt_.at(p) & 1)) break;
            }
        }
        st.lying = Canonical(st.lying, twins_);
        st.standing = Canonical(st.standing, twins_);
        st.cell = RoomOf(st, st.cell);
        for (size_t k = 0; k < followers_.size(); ++k) {
            if (!(st.standing >> followers_[k] & 1)) st.place[k] = -1;
            if (st.place[k] >= 0) st.place[k] = static_cast<int16_t>(RoomOf(st, st.place[k]));
        }
        return st;
    }

    // A patrol's walk while the blockers of `opened` are open, as the game
    // walks it: straight on until a wall or an arrow against it turns it
    // back, carried by any other arrow it steps onto and walking on from
    // where the slide ends. Set still in front of an arrow against it, at
    // the start or just after turning, it never moves again.
    const PatrolLine& LineOf(int object, uint64_t opened) {
        auto& slot = lines_[{object, opened}];
        if (slot) return *slot;
        slot = std::make_unique<PatrolLine>();
        PatrolLine& line = *slot;
        const SourceObject& o = s_.objects[object];
        int cell = At(o.col, o.row), dc = 0, dr = 0;
        line.cells.set(cell);
        if (o.keyword == "ENEMY00") dc = o.vector == "VECTOR5" ? 1 : o.vector == "VECTOR4" ? -1 : 0;
        if (o.keyword == "ENEMY01") dr = o.vector == "VECTOR7" ? 1 : o.vector == "VECTOR2" ? -1 : 0;
        if (dc == 0 && dr == 0) {
            line.ends.insert(cell);
            line.keepsTo = line.cells;
            line.length = 1;
            return line;
        }
        // Each step's cell and way, in order, with the cells it crosses.
        std::map<std::tuple<int, int, int>, size_t> seen;
        std::vector<std::vector<int>> crossed;
        bool turned = true;  // set down as if just turned: aligned with the grid
        for (;;) {
            if (auto again = seen.find({cell, dc, dr}); again != seen.end()) {
                for (size_t i = again->second; i < crossed.size(); ++i)
                    for (int c : crossed[i]) line.keepsTo.set(c);
                break;
            }
            seen[{cell, dc, dr}] = crossed.size();
            crossed.push_back({cell});
            const int n = At(Col(cell) + dc, Row(cell) + dr);
            const bool wall = !Passable(n, opened, false);
            if (!wall && Arrow(n) && Against(n, dc, dr) && turned) {
                line.ends.insert(cell);  // stopped by the arrow for good
                line.keepsTo.set(cell);
                break;
            }
            if (wall || (Arrow(n) && Against(n, dc, dr))) {
                line.ends.insert(cell);
                dc = -dc;
                dr = -dr;
                turned = true;
                continue;
            }
            turned = false;
            if (Arrow(n)) {
                const std::vector<int>& path = SlidePath(n);
                if (path.empty()) {
                    line.ends.insert(cell);
                    dc = -dc;
                    dr = -dr;
                    turned = true;
                    continue;
                }
                line.straight = false;
                line.cells.set(n);
                crossed.back().push_back(n);
                for (int p : path) {
                    line.cells.set(p);
                    crossed.back().push_back(p);
                }
                cell = path.back();
                continue;
            }
            line.cells.set(cell = n);
        }
        line.length = static_cast<int>(line.cells.count());
        return line;
    }

    // A patrol on a straight lane with no cell beside it to step aside into
    // but at the lane's ends cannot be got past: it turns back at the far end
    // toward whoever follows it. Such a lane is a wall to the player while
    // the patrol stands (its ends stay free, but for a lane of one or two
    // cells, which the patrol never leaves free).
    bool Blocks(int object, uint64_t opened) {
        const PatrolLine& line = LineOf(object, opened);
        if (!line.straight) return false;
        for (int c = 0; c < CELLS; ++c) {
            if (!line.cells.test(c) || line.ends.count(c)) continue;
            for (const auto& sp : steps) {
                const int n = At(Col(c) + sp[0], Row(c) + sp[1]);
                if (!line.cells.test(n) && Passable(n, opened, false) && !Arrow(n)) return false;
            }
        }
        return true;
    }
    CellSet LaneOf(int object, uint64_t opened) {
        const PatrolLine& line = LineOf(object, opened);
        CellSet lane = line.cells;
        if (line.length > 2)
            for (int e : line.ends) lane.reset(e);
        return lane;
    }
    uint64_t BlockingPatrols(uint64_t opened) {
        auto found = blocking_.find(opened);
        if (found != blocking_.end()) return found->second;
        uint64_t mask = 0;
        for (int p : patrols_)
            if (Blocks(p, opened)) mask |= uint64_t(1) << p;
        return blocking_[opened] = mask;
    }

    // The cells an enemy can walk to from `from` while the blockers of
    // `opened` are open: the wanderer, bouncer and chaser walk their rooms
    // and ride the arrows they step on; the shooter keeps off the arrows.
    CellSet Walk(int object, const std::vector<int>& from, uint64_t opened) {
        const int kind = KindDigit(s_.objects[object].keyword);
        CellSet area;
        std::vector<int> todo;
        for (int f : from) {
            area.set(f);
            todo.push_back(f);
        }
        while (!todo.empty()) {
            const int cell = todo.back();
            todo.pop_back();
            std::vector<int> next;
            if (Arrow(cell)) {
                const std::vector<int>& path = SlidePath(cell);
                next.insert(next.end(), path.begin(), path.end());
            } else {
                for (const auto& st : steps) {
                    const int n = At(Col(cell) + st[0], Row(cell) + st[1]);
                    if (!Passable(n, opened, false)) continue;
                    if (Arrow(n) && (kind == 6 || Against(n, st[0], st[1]))) continue;
                    next.push_back(n);
                }
            }
            for (int n : next)
                if (!area.test(n)) {
                    area.set(n);
                    todo.push_back(n);
                }
        }
        return area;
    }

    // The cells an enemy other than a chaser or homer can come to while the
    // blockers of `opened` are open.
    const CellSet& EnemyArea(int object, uint64_t opened) {
        auto& slot = areas_[{object, opened}];
        if (slot) return *slot;
        slot = std::make_unique<CellSet>();
        CellSet& area = *slot;
        const SourceObject& o = s_.objects[object];
        const int kind = KindDigit(o.keyword), start = At(o.col, o.row);
        area.set(start);
        if (kind == 0 || kind == 1) return area = LineOf(object, opened).cells;
        if (kind == 5) return area;
        // A shooter fires at a player within its fire radius and chases only
        // one beyond it but within its sense radius: with the sense no wider
        // than the fire, it never leaves its place.
        if (kind == 6 && o.sense <= o.fire) return area;
        return area = Walk(object, {start}, opened);
    }

    // Where a chaser or homer can be, in the room a state's place names for
    // it, or where it waits: the cells, as a list and a set.
    struct Whereabouts {
        std::vector<int> cells;
        CellSet bits;
    };
    const Whereabouts& WhereaboutsOf(int slot, const PlayState& st) {
        const int place = st.place[slot];
        auto& entry = whereabouts_[{slot, place, place < 0 ? ReachKey{} : KeyOf(st, place)}];
        if (entry) return *entry;
        entry = std::make_unique<Whereabouts>();
        const SourceObject& o = s_.objects[followers_[slot]];
        if (place < 0) {
            entry->cells = {At(o.col, o.row)};
        } else {
            const ReachKey k = KeyOf(st, place);
            entry->cells = FactsOf({ReachOf(k).room[place], k.opened, k.seal, k.shoes, k.hidden, k.sticky, k.blocking})
                               .cells;
        }
        for (int c : entry->cells) entry->bits.set(c);
        return *entry;
    }

    // Whether a chaser or homer, from where a state has it, comes to a
    // player in room `to`: within its sense radius of some cell of the room,
    // and, for the chaser, on its own feet.
    bool Reaches(int slot, const PlayState& st, const RoomFacts& to) {
        const Whereabouts& from = WhereaboutsOf(slot, st);
        const SourceObject& o = s_.objects[followers_[slot]];
        const ReachKey key = KeyOf(st, st.cell);
        const std::tuple<int, int, ReachKey, const RoomFacts*> id{slot, st.place[slot], st.place[slot] < 0 ? ReachKey{} : KeyOf(st, st.place[slot]),
                                                     &to};
        auto found = reaches_.find({id, key.opened});
        if (found != reaches_.end()) return found->second;
        CellSet walkable;
        walkable.set();
        if (o.keyword == "ENEMY03") walkable = Walk(followers_[slot], from.cells, st.opened);
        const int r = static_cast<int>(o.sense / 40) + 1;
        int c0 = FIELD, c1 = -1, r0 = FIELD, r1 = -1;
        for (int c : from.cells) {
            c0 = std::min(c0, Col(c));
            c1 = std::max(c1, Col(c));
            r0 = std::min(r0, Row(c));
            r1 = std::max(r1, Row(c));
        }
        bool meets = false;
        for (int c : to.cells) {
            if (meets) break;
            if (!walkable.test(c) || Col(c) < c0 - r || Col(c) > c1 + r || Row(c) < r0 - r || Row(c) > r1 + r) continue;
            if (from.cells.size() < 64) {
                for (int q : from.cells) meets = meets || Apart(c, q) <= o.sense;
                continue;
            }
            for (int dr = -r; dr <= r && !meets; ++dr)
                for (int dc = -r; dc <= r && !meets; ++dc) {
                    const int qc = Col(c) + dc, qr = Row(c) + dr;
                    if (qc < 0 || qr < 0 || qc >= FIELD || qr >= FIELD || !from.bits.test(At(qc, qr))) continue;
                    meets = 40.0 * std::hypot(dc, dr) <= o.sense;
                }
        }
        reaches_[{id, key.opened}] = meets;
        return meets;
    }

    // A fireball fired from a shooter standing at `from` at a player standing
    // at `to`, flown frame by frame as the game flies it, on past the player
    // who steps out of its way: the first barricade still standing that it
    // breaks, or -1; `beforePlayer` tells whether it breaks it before it
    // comes to the player.
    int BarricadeOnTheWay(int from, int to, uint64_t opened, bool& beforePlayer) const {
        beforePlayer = false;
        const double sx = 40.0 * Col(from), sy = 40.0 * Row(from), px = 40.0 * Col(to), py = 40.0 * Row(to);
        const double d = std::hypot(px - sx, py - sy);
        if (d == 0) return -1;
        const double vx = 8 * (px - sx) / d, vy = 8 * (py - sy) / d;
        double fx = sx + 7 + 5 * vx, fy = sy + 7 + 5 * vy;
        bool passed = false;
        for (int frame = 0; frame < 50; ++frame) {
            fx += vx;
            fy += vy;
            passed = passed || std::hypot(px - fx, py - fy) < 25;
            for (int b : barricades_) {
                if (opened >> b & 1) continue;
                const SourceObject& o = s_.objects[b];
                if (std::hypot(40.0 * o.col - fx, 40.0 * o.row - fy) < 35) {
                    beforePlayer = !passed;
                    return b;
                }
            }
        }
        return -1;
    }

    void Successors(const PlayState& st, std::vector<Move>& out, bool& goal);
    const RoomFacts& FactsOf(const ReachKey& key);
    std::string Describe(const Move& m) const;
    const ShooterReach& ShooterReachOf(const ReachKey& key, int shooter, const RoomFacts& room);
    // Whether a settled state can still win, searched once and remembered.
    bool CanWin(const PlayState& settled);

    std::unordered_map<PlayState, char, StateHash> settled_;  // 1 can still win, 0 cannot
    std::vector<int> followers_;

private:
    const StageSource& s_;
    std::map<int, int> warpTo_, blocker_;
    std::vector<int> barricades_, doors_, enemies_, items_, patrols_, slotOf_;
    int door0_ = -1, stairs_ = -1, start_ = -1;
    uint64_t allOpen_ = 0;
    std::unordered_map<ReachKey, std::unique_ptr<Reach>, ReachKeyHash> reach_;
    std::map<std::pair<int, uint64_t>, std::unique_ptr<CellSet>> areas_;
    std::map<std::pair<int, uint64_t>, std::unique_ptr<PatrolLine>> lines_;
    std::unordered_map<uint64_t, uint64_t> blocking_;
    std::map<int, std::unique_ptr<std::vector<int>>> slides_;
    struct FireKeyHash {
        size_t operator()(const std::pair<int, ReachKey>& k) const { return ReachKeyHash()(k.second) * 31 + k.first; }
    };
    std::unordered_map<std::pair<int, ReachKey>, std::unique_ptr<ShooterReach>, FireKeyHash> fire_;
    std::unordered_map<ReachKey, std::unique_ptr<RoomFacts>, ReachKeyHash> facts_;
    struct PlaceKeyLess {
        bool operator()(const std::tuple<int, int, ReachKey>& a, const std::tuple<int, int, ReachKey>& b) const {
            auto flat = [](const std::tuple<int, int, ReachKey>& t) {
                const ReachKey& k = std::get<2>(t);
                return std::make_tuple(std::get<0>(t), std::get<1>(t), k.cell, k.opened, k.seal, k.shoes, k.hidden,
                                       k.sticky, k.blocking);
            };
            return flat(a) < flat(b);
        }
    };
    std::map<std::tuple<int, int, ReachKey>, std::unique_ptr<Whereabouts>, PlaceKeyLess> whereabouts_;
    struct ReachesLess {
        bool operator()(const std::pair<std::tuple<int, int, ReachKey, const RoomFacts*>, uint64_t>& a,
                        const std::pair<std::tuple<int, int, ReachKey, const RoomFacts*>, uint64_t>& b) const {
            auto flat = [](const std::pair<std::tuple<int, int, ReachKey, const RoomFacts*>, uint64_t>& t) {
                const ReachKey& k = std::get<2>(t.first);
                return std::make_tuple(std::get<0>(t.first), std::get<1>(t.first), k.cell, k.opened, k.seal, k.shoes,
                                       k.hidden, k.sticky, k.blocking, std::get<3>(t.first), t.second);
            };
            return flat(a) < flat(b);
        }
    };
    std::map<std::pair<std::tuple<int, int, ReachKey, const RoomFacts*>, uint64_t>, bool, ReachesLess> reaches_;
    // Weapons, or enemies, that are alike in every way the search sees: of
    // the same kind, in one room whatever is open (enemies: roaming the same
    // cells, with no key). Each object's first twin and the twin before it.
    std::vector<int> twin_, twinBefore_;
    uint64_t stickyItems_ = 0;
    std::map<int, int> stickyAt_;
    std::vector<std::vector<int>> twins_;

public:
    const std::vector<std::vector<int>>& Twins() const { return twins_; }
    // The lowest cell of the patch of arrows that `arrow` lies in.
    int PatchOf(int arrow) const {
        std::vector<int> todo = {arrow};
        std::set<int> seen = {arrow};
        int lowest = arrow;
        while (!todo.empty()) {
            const int x = todo.back();
            todo.pop_back();
            lowest = std::min(lowest, x);
            for (const auto& sp : steps) {
                const int n = At(Col(x) + sp[0], Row(x) + sp[1]);
                if (Arrow(n) && seen.insert(n).second) todo.push_back(n);
            }
        }
        return lowest;
    }
    bool IsArrowCell(int cell) const { return cell >= 0 && cell < CELLS && Arrow(cell); }
};

std::string Name(const StageSource& s, int object) {
    const SourceObject& o = s.objects[object];
    return std::string(1, o.marker) + " (" + o.keyword + ")";
}

const RoomFacts& Search::FactsOf(const ReachKey& key) {
    auto& slot = facts_[key];
    if (slot) return *slot;
    slot = std::make_unique<RoomFacts>();
    RoomFacts& f = *slot;
    const Reach& reach = ReachOf(key);
    std::set<int> downstream;
    for (int c = 0; c < CELLS; ++c) {
        if (!reach.in.test(c)) continue;
        if (reach.room[c] == key.cell) {
            f.cells.push_back(c);
            f.bits.set(c);
        } else if (Settles(c, key)) {
            downstream.insert(reach.room[c]);
        }
    }
    f.downstream.assign(downstream.begin(), downstream.end());
    for (int i : items_)
        if (f.bits.test(At(s_.objects[i].col, s_.objects[i].row))) f.itemsHere |= uint64_t(1) << i;
    for (int e : enemies_) {
        if (slotOf_[e] >= 0) continue;
        const CellSet& area = EnemyArea(e, key.opened);
        const bool lane = key.blocking >> e & 1;
        for (int c : f.cells) {
            bool met = area.test(c);
            // A patrol holding a lane is met from beside it.
            for (const auto& sp : steps) met = met || (lane && area.test(At(Col(c) + sp[0], Row(c) + sp[1])));
            if (met) {
                f.enemiesMet |= uint64_t(1) << e;
                break;
            }
        }
    }
    for (int d : doors_) {
        const SourceObject& o = s_.objects[d];
        for (const auto& sp : steps) {
            const int n = At(o.col + sp[0], o.row + sp[1]);
            if (f.bits.test(n)) {
                f.doorSides.push_back({d, n});
                break;
            }
        }
    }
    if (key.shoes) {
        // A walk over the arrows in stone shoes and off them again, back into
        // the room or beyond: the shoes break wherever it ends, and it may
        // take an item lying on the arrows on the way.
        CellSet walked;
        for (int c : f.cells)
            for (int way = -1; way < 4; ++way) {
                // From the room onto the arrows, or on from an arrow the shoes already stand on.
                const int a = way < 0 ? c : At(Col(c) + steps[way][0], Row(c) + steps[way][1]);
                if (!Arrow(a) || walked.test(a) || !Passable(a, key.opened, key.seal)) continue;
                std::vector<int> todo = {a};
                std::set<int> exits;
                uint64_t items = 0;
                walked.set(a);
                while (!todo.empty()) {
                    const int x = todo.back();
                    todo.pop_back();
                    if (stickyAt_.count(x)) items |= uint64_t(1) << stickyAt_.at(x);
                    for (const auto& sq : steps) {
                        const int n = At(Col(x) + sq[0], Row(x) + sq[1]);
                        if (!Passable(n, key.opened, key.seal)) continue;
                        if (!Arrow(n)) {
                            exits.insert(n);
                        } else if (!walked.test(n)) {
                            walked.set(n);
                            todo.push_back(n);
                        }
                    }
                }
                for (int e : exits) f.shoeWalks.push_back({a, e, PatchOf(a), items});
            }
    }
    return f;
}

const ShooterReach& Search::ShooterReachOf(const ReachKey& key, int shooter, const RoomFacts& room) {
    auto& slot = fire_[{shooter, key}];
    if (slot) return *slot;
    slot = std::make_unique<ShooterReach>();
    ShooterReach& fire = *slot;
    const SourceObject& o = s_.objects[shooter];
    const double range = o.fire;
    const int cells = static_cast<int>(range / 40);
    std::vector<char> inRoom(CELLS, 0);
    for (int c : room.cells)
        if (Standable(c, key.hidden)) inRoom[c] = 1;
    const CellSet& area = EnemyArea(shooter, key.opened);
    std::set<int> broken;
    std::map<int, double> flight;  // a cell in line, and the longest flight home of a fireball sent back from it
    for (int q = 0; q < CELLS; ++q) {
        if (!area.test(q)) continue;
        // Only a barricade within the fireball's flight can break.
        bool barricadeNear = false;
        for (int b : barricades_)
            if (!(key.opened >> b & 1))
                barricadeNear = barricadeNear ||
                                std::hypot(40.0 * (s_.objects[b].col - Col(q)), 40.0 * (s_.objects[b].row - Row(q))) <
                                    400 + 80;
        for (int dr = -cells; dr <= cells; ++dr)
            for (int dc = -cells; dc <= cells; ++dc) {
                const int c = Col(q) + dc, r = Row(q) + dr;
                if (c < 0 || r < 0 || c >= FIELD || r >= FIELD || !inRoom[At(c, r)]) continue;
                if ((dc == 0 && dr == 0) || std::hypot(40.0 * dc, 40.0 * dr) > range) continue;
                bool beforePlayer = false;
                const int b = barricadeNear ? BarricadeOnTheWay(q, At(c, r), key.opened, beforePlayer) : -1;
                if (b >= 0 && broken.insert(b).second) fire.breaks.push_back({b, At(c, r)});
                if (beforePlayer) continue;
                if (fire.rangeTo < 0) fire.rangeTo = At(c, r);
                if (dc == 0 || dr == 0) {
                    if (fire.lineTo < 0) fire.lineTo = At(c, r);
                    double& longest = flight[At(c, r)];
                    longest = std::max(longest, (Apart(q, At(c, r)) - FIREBALL_AHEAD - OWN_SHOOTER) / FIREBALL_SPEED);
                }
            }
    }
    // A weapon the player can walk onto while the fireball it sent back flies
    // home leaves its hands full when the shooter falls, and the key is lost.
    if (o.key)
        for (int i : items_) {
            if (!(room.itemsHere >> i & 1) || s_.objects[i].keyword == "ITEM08") continue;
            const int at = At(s_.objects[i].col, s_.objects[i].row);
            for (auto [line, frames] : flight)
                if (Apart(line, at) < WALK * std::max(0.0, std::floor(frames)) + TAKE_REACH) {
                    fire.grabs.push_back({i, line});
                    break;
                }
        }
    return fire;
}

void Search::Successors(const PlayState& st, std::vector<Move>& out, bool& goal) {
    out.clear();
    const ReachKey key = KeyOf(st, st.cell);
    goal = st.standing == 0 && stairs_ >= 0 && ReachOf(key).in.test(stairs_);
    if (goal) return;
    // On an item the hands take in passing: it is taken, nothing else.
    if (stickyAt_.count(st.cell) && (key.sticky >> stickyAt_.at(st.cell) & 1)) {
        const int i = stickyAt_.at(st.cell);
        PlayState to = st;
        to.lying &= ~(uint64_t(1) << i);
        if (s_.objects[i].keyword == "ITEM08") {
            to.shoes = true;
        } else {
            to.weapon = KindDigit(s_.objects[i].keyword);
        }
        out.push_back({Settle(to), MoveType::TAKE, i, -1, st.cell, -1, i});
        return;
    }
    const RoomFacts& f = FactsOf(key);
    auto add = [&](PlayState to, MoveType type, int object, int other = -1, int cell = -1, int cell2 = -1) {
        out.push_back({Settle(to), type, object, other, cell, cell2, object});
    };

    // One way out of the room: a warp, an arrow ride or a chute. A chaser or
    // homer that has come to the player may come along, where it can
    // follow, or be left behind.
    std::vector<int> near;
    for (size_t k = 0; k < followers_.size(); ++k)
        if ((st.standing >> followers_[k] & 1) && Reaches(static_cast<int>(k), st, f)) near.push_back(static_cast<int>(k));
    for (int d : f.downstream) {
        PlayState to = st;
        to.cell = d;
        // Onto an item its hands take in passing: taken on the way.
        int takenOnTheWay = -1;
        if (stickyAt_.count(d) && (key.sticky >> stickyAt_.at(d) & 1)) {
            takenOnTheWay = stickyAt_.at(d);
            to.lying &= ~(uint64_t(1) << takenOnTheWay);
            if (s_.objects[takenOnTheWay].keyword == "ITEM08") {
                to.shoes = true;
            } else {
                to.weapon = KindDigit(s_.objects[takenOnTheWay].keyword);
            }
        }
        std::vector<int> along;
        if (!near.empty()) {
            const PlayState landed = Settle(to);
            const RoomFacts& there = FactsOf(KeyOf(landed, landed.cell));
            PlayState with = st;
            for (int k : near) {
                with.place[k] = static_cast<int16_t>(st.cell);
                if (Reaches(k, with, there)) along.push_back(k);
            }
        }
        // Every choice of who comes along, or, with many, all or one of them.
        std::vector<uint32_t> choices;
        const uint32_t all = (uint32_t(1) << along.size()) - 1;
        if (along.size() <= 3) {
            for (uint32_t c = 0; c <= all; ++c) choices.push_back(c);
        } else {
            choices = {0, all};
            for (size_t k = 0; k < along.size(); ++k) choices.push_back(uint32_t(1) << k);
        }
        for (uint32_t c : choices) {
            PlayState moved = to;
            for (size_t k = 0; k < along.size(); ++k)
                if (c >> k & 1) moved.place[along[k]] = static_cast<int16_t>(d);
            const Move m{Settle(moved), MoveType::ONE_WAY, takenOnTheWay, -1, d, -1, -1};
            out.push_back(m);
            out.back().place = out.back().to.cell;
        }
    }

    // Pick-ups: a weapon only with empty hands, the shoes beside anything.
    // Of weapons that are alike, the first lying stands for them all.
    for (int i : items_) {
        if (!((st.lying & f.itemsHere) >> i & 1) || (twin_[i] != i && (st.lying >> twinBefore_[i] & 1))) continue;
        const SourceObject& o = s_.objects[i];
        PlayState to = st;
        to.lying &= ~(uint64_t(1) << i);
        to.cell = At(o.col, o.row);
        if (o.keyword == "ITEM08") {
            if (st.shoes) continue;
            to.shoes = true;
        } else {
            if (st.weapon >= 0 || st.key) continue;
            to.weapon = KindDigit(o.keyword);
        }
        add(to, MoveType::TAKE, i, -1, to.cell);
    }

    std::set<std::tuple<int, int, int>> landed;
    for (const ShoeWalk& w : f.shoeWalks) {
        auto walk = [&](PlayState to, int item) {
            to.shoes = false;
            to.cell = w.exit;
            to = Settle(to);
            if (landed.insert({to.cell, item, w.patch}).second) {
                out.push_back({to, MoveType::SHOE_WALK, item, -1, w.arrow, w.exit, w.patch});
            }
        };
        walk(st, -1);
        for (int i : items_) {
            if (!((w.items & st.lying) >> i & 1) || s_.objects[i].keyword == "ITEM08" || st.weapon >= 0 || st.key)
                continue;
            PlayState to = st;
            to.lying &= ~(uint64_t(1) << i);
            to.weapon = KindDigit(s_.objects[i].keyword);
            walk(to, i);
        }
    }

    if (st.key)
        for (auto [d, side] : f.doorSides) {
            if (st.opened >> d & 1) continue;
            PlayState to = st;
            to.key = false;
            to.opened |= uint64_t(1) << d;
            to.cell = side;
            add(to, MoveType::OPEN, d);
        }

    for (int e : enemies_) {
        if (!(st.standing >> e & 1) || (twin_[e] != e && (st.standing >> twinBefore_[e] & 1))) continue;
        const SourceObject& o = s_.objects[e];
        const int kind = KindDigit(o.keyword);
        auto beaten = [&](PlayState to, bool byContact, bool keyPasses) {
            to.standing &= ~(uint64_t(1) << e);
            to.weapon = -1;
            if (o.key && keyPasses && !to.key) to.key = true;
            if (byContact && s_.number == 12 && std::popcount(to.standing) == HIDDEN_WARP_LEFT) to.hiddenWarp = true;
            return to;
        };
        if (kind != 6) {
            // Met where its cells touch the player's room; a chaser or homer
            // where it comes to the player.
            const bool met = slotOf_[e] >= 0 ? Reaches(slotOf_[e], st, f) : (f.enemiesMet >> e & 1) != 0;
            if (st.weapon == kind && met) add(beaten(st, true, true), MoveType::BEAT, e);
            continue;
        }
        // The shooter fires at the player within its range, through walls.
        // The mirror sends a fireball back only along the four directions,
        // and is spent by any other; every fireball breaks the first
        // barricade in its way.
        const ShooterReach& fire = ShooterReachOf(key, e, f);
        for (auto [b, cell] : fire.breaks) {
            PlayState to = st;
            to.opened |= uint64_t(1) << b;
            to.cell = cell;
            out.push_back({Settle(to), MoveType::BREAK, e, b, -1, -1, b});
        }
        if (st.weapon != 6) continue;
        if (fire.lineTo >= 0) {
            PlayState to = beaten(st, false, true);
            to.cell = fire.lineTo;
            add(to, MoveType::SEND_BACK, e, -1, fire.lineTo);
            // The shooter's key goes only to empty hands.
            for (auto [i, line] : fire.grabs) {
                if (!(st.lying >> i & 1)) continue;
                PlayState grabbed = beaten(st, false, false);
                grabbed.lying &= ~(uint64_t(1) << i);
                grabbed.weapon = KindDigit(s_.objects[i].keyword);
                grabbed.cell = At(s_.objects[i].col, s_.objects[i].row);
                add(grabbed, MoveType::SEND_BACK, e, i, line);
            }
        }
        if (fire.rangeTo >= 0) {
            PlayState to = st;
            to.weapon = -1;
            to.cell = fire.rangeTo;
            add(to, MoveType::SPEND, e);
        }
    }
}

std::string Search::Describe(const Move& m) const {
    switch (m.type) {
    case MoveType::ONE_WAY:
        return "going one way to " + CellText(m.cell) +
               (m.object >= 0 ? ", taking " + Name(s_, m.object) + " on the way" : std::string());
    case MoveType::TAKE: return "taking " + Name(s_, m.object) + " at " + CellText(m.cell);
    case MoveType::SHOE_WALK:
        return "walking the arrows at " + CellText(m.cell) + " in stone shoes to " + CellText(m.cell2) +
               (m.object >= 0 ? ", taking " + Name(s_, m.object) + " on them," : std::string()) + " where they break";
    case MoveType::OPEN: return "opening " + Name(s_, m.object);
    case MoveType::BEAT: return "beating " + Name(s_, m.object);
    case MoveType::BREAK: return "a fireball of " + Name(s_, m.object) + " breaking " + Name(s_, m.other);
    case MoveType::SEND_BACK:
        return "sending the fireball of " + Name(s_, m.object) + " back from " + CellText(m.cell) +
               (m.other >= 0 ? " and taking " + Name(s_, m.other) + " before it lands, so that its key is lost"
                             : std::string());
    case MoveType::SPEND:
        return "spending the mirror on a fireball of " + Name(s_, m.object) + " that it does not send back";
    }
    return "";
}

std::string Held(const PlayState& st) {
    std::string held;
    auto with = [&](const std::string& what) { held += (held.empty() ? "" : " and ") + what; };
    if (st.weapon >= 0) with("ITEM0" + std::to_string(st.weapon));
    if (st.key) with("a key");
    if (st.shoes) with("stone shoes");
    return held.empty() ? "nothing" : held;
}

// Every move consumes something (a weapon or the shoes lying or held, an
// enemy, a key, a blocker) or goes one way down the rooms, so the states
// form no circle: a depth-first walk settles each state once all its moves
// are settled, and a state that cannot win is told where a winnable state
// moves into it. What is settled is remembered by the search, so later
// walks from other states go no further than where the first one went.
DeadEndReport Run(Search& search, const PlayState& from, size_t limit, bool tell) {
    DeadEndReport report;
    auto& settled = search.settled_;
    struct Frame {
        PlayState state;
        std::vector<Move> moves;
        size_t next = 0;
        bool alive = false;
        int came = -1;  // the move of the frame below that led here
    };
    std::vector<Frame> stack;
    std::set<std::tuple<int, int, int, std::string, std::string>> told;
    auto lose = [&](const PlayState& st, const Move* m) {
        DeadEnd d{st, {}, Held(st), m ? search.Describe(*m) : "the start", {}};
        if (m) d.at = {m->type, m->place, m->type == MoveType::ONE_WAY ? m->object : -1};
        if (!told.insert({static_cast<int>(d.at.kind), d.at.place, d.state.cell, d.held, d.move}).second) return;
        for (size_t i = 1; i < stack.size(); ++i) d.path.push_back(search.Describe(stack[i - 1].moves[stack[i].came]));
        report.deadEnds.push_back(d);
    };
    auto enter = [&](const PlayState& st, int came) {
        Frame f;
        f.state = st;
        f.came = came;
        search.Successors(st, f.moves, f.alive);
        stack.push_back(std::move(f));
    };
    const PlayState start = search.Settle(from);
    if (auto done = settled.find(start); done != settled.end()) {
        report.clearable = done->second;
        if (!tell) return report;
        settled.erase(done);  // walked again, to tell its losing moves
    }
    size_t walked = 0;
    enter(start, -1);
    while (!stack.empty()) {
        if (++walked > limit) {
            report.incomplete = true;
            break;
        }
        Frame& f = stack.back();
        if (f.next < f.moves.size()) {
            const PlayState& to = f.moves[f.next].to;
            auto done = settled.find(to);
            if (done == settled.end()) {
                enter(to, static_cast<int>(f.next));
                continue;
            }
            f.alive = f.alive || done->second;
            ++f.next;
            continue;
        }
        // All moves settled: tell the losing ones of a state that can win.
        if (f.alive && tell)
            for (const Move& m : f.moves)
                if (!settled.at(m.to)) lose(m.to, &m);
        settled[f.state] = f.alive;
        const bool alive = f.alive;
        stack.pop_back();
        if (!stack.empty()) {
            stack.back().alive = stack.back().alive || alive;
            ++stack.back().next;
        } else {
            report.clearable = alive;
        }
    }
    report.states = static_cast<int>(settled.size());
    if (!report.clearable && !report.incomplete && tell) lose(start, nullptr);
    return report;
}

constexpr size_t STATE_LIMIT = 20000000;

bool Search::CanWin(const PlayState& settled) {
    auto done = settled_.find(settled);
    if (done != settled_.end()) return done->second;
    return Run(*this, settled, STATE_LIMIT, false).clearable;
}

DeadEndWhy Explain(Search& search, const PlayState& st) {
    const StageSource& stage = search.Stage();
    int standing[7] = {}, weapons[7] = {};
    bool shoesOnStage = false;
    for (int i = 0; i < static_cast<int>(stage.objects.size()) && i < 64; ++i) {
        const std::string& k = stage.objects[i].keyword;
        if (IsEnemyKeyword(k) && (st.standing >> i & 1)) ++standing[KindDigit(k)];
        if (IsWeaponKeyword(k) && (st.lying >> i & 1)) ++weapons[KindDigit(k)];
        shoesOnStage = shoesOnStage || k == "ITEM08";
    }
    if (st.weapon >= 0) ++weapons[st.weapon];
    for (int k = 0; k < 7; ++k)
        if (standing[k] > weapons[k]) return {"unbeatable", k};
    // The shoes shut the way when the stage could be won with them given
    // back where they lay; a player stranded even so is stranded.
    if (shoesOnStage) {
        PlayState back = st;
        back.shoes = false;
        for (int i = 0; i < static_cast<int>(stage.objects.size()); ++i)
            if (stage.objects[i].keyword == "ITEM08") back.lying |= uint64_t(1) << i;
        if (back != st && search.CanWin(search.Settle(back))) return {"no-shoes", -1};
    }
    return {"stranded", -1};
}

}  // namespace

std::vector<std::pair<int, int>> PatrolKeepsTo(const StageSource& stage, int object) {
    Search search(stage);
    uint64_t everything = 0;
    for (int i = 0; i < static_cast<int>(stage.objects.size()) && i < 64; ++i) {
        const std::string& k = stage.objects[i].keyword;
        if (k == "DOOR1" || k == "BARRICADE") everything |= uint64_t(1) << i;
    }
    std::vector<std::pair<int, int>> cells;
    if (object < 0 || object >= 64 || object >= static_cast<int>(stage.objects.size())) return cells;
    const CellSet& keepsTo = search.LineOf(object, everything).keepsTo;
    for (int c = 0; c < CELLS; ++c)
        if (keepsTo.test(c)) cells.push_back({Col(c), Row(c)});
    return cells;
}

std::vector<int> Followers(const StageSource& stage) {
    std::vector<int> followers;
    for (int i = 0; i < static_cast<int>(stage.objects.size()) && i < 64; ++i)
        if (Follows(stage.objects[i].keyword)) followers.push_back(i);
    return followers;
}

PlayState StartState(const StageSource& stage) {
    PlayState st;
    for (int i = 0; i < static_cast<int>(stage.objects.size()) && i < 64; ++i) {
        const SourceObject& o = stage.objects[i];
        if (o.keyword == "PLAYER") st.cell = At(o.col, o.row);
        if (IsEnemyKeyword(o.keyword)) st.standing |= uint64_t(1) << i;
        if (IsWeaponKeyword(o.keyword) || o.keyword == "ITEM08") st.lying |= uint64_t(1) << i;
    }
    return st;
}

DeadEndReport SearchDeadEndsFrom(const StageSource& stage, const PlayState& from) {
    Search search(stage);
    if (!search.Fits()) return {};
    return Run(search, from, STATE_LIMIT, true);
}


DeadEndWhy ExplainDeadEnd(const StageSource& stage, const PlayState& st) {
    Search search(stage);
    if (!search.Fits()) return {"stranded", -1};
    return Explain(search, search.Settle(st));
}

bool CanWalkTo(const StageSource& stage, const PlayState& st, int cell) {
    Search search(stage);
    if (!search.Fits()) return false;
    const PlayState settled = search.Settle(st);
    return search.ReachOf(search.KeyOf(settled, settled.cell)).in.test(cell);
}

namespace {

// The move between two settled states of a play, told by what changed.
MovePlace PlayedMove(Search& search, const PlayState& a, const PlayState& b, const PlayedStep& step) {
    const StageSource& s = search.Stage();
    for (int i = 0; i < static_cast<int>(s.objects.size()); ++i) {
        const uint64_t bit = uint64_t(1) << i;
        if ((a.standing & bit) && !(b.standing & bit))
            return {s.objects[i].keyword == "ENEMY06" ? MoveKind::SEND_BACK : MoveKind::BEAT, i};
    }
    for (int i = 0; i < static_cast<int>(s.objects.size()); ++i)
        if (!(a.opened >> i & 1) && (b.opened >> i & 1))
            return {s.objects[i].keyword == "DOOR1" ? MoveKind::OPEN : MoveKind::BREAK, i};
    if (a.shoes && !b.shoes) return {MoveKind::SHOE_WALK, search.IsArrowCell(step.lastArrow) ? search.PatchOf(step.lastArrow) : -1};
    int taken = -1;
    for (int i = 0; i < static_cast<int>(s.objects.size()); ++i)
        if ((a.lying >> i & 1) && !(b.lying >> i & 1)) taken = i;
    // Out of its room: one way, with whatever it took in passing.
    if (search.RoomOf(a, b.cell) != a.cell) return {MoveKind::ONE_WAY, b.cell, taken};
    if (taken >= 0) return {MoveKind::TAKE, taken};
    if (a.weapon == 6 && b.weapon < 0) return {MoveKind::SPEND, step.spentOn};
    // A ride's arrows are crossed, not stood on: it goes where it comes to rest.
    if (!b.shoes && search.IsArrowCell(b.cell) && !search.SlidePath(b.cell).empty())
        return {MoveKind::ONE_WAY, search.SlidePath(b.cell).back()};
    return {MoveKind::ONE_WAY, b.cell};
}

// Whether a played losing move is the search's, of the same kind and at the
// same place: the same object (or one alike), patch, or room.
bool SameMove(Search& search, const MovePlace& played, const DeadEnd& d) {
    // An item taken in passing as the way led one way is the same move told
    // either way.
    if (played.kind == MoveKind::TAKE && d.at.kind == MoveKind::ONE_WAY && d.at.item >= 0)
        return search.TwinOf(played.place) == search.TwinOf(d.at.item);
    if (played.kind != d.at.kind) return false;
    if (played.kind == MoveKind::ONE_WAY) {
        PlayState there = d.state;
        return played.place >= 0 && search.RoomOf(there, played.place) == d.state.cell;
    }
    if (played.kind == MoveKind::SHOE_WALK || played.kind == MoveKind::SPEND) return played.place == d.at.place;
    return search.TwinOf(played.place) == search.TwinOf(d.at.place);
}

// The first move of a played wrong move after which the stage could no
// longer be won; false when every step could still win.
bool LosingMove(Search& search, const std::vector<PlayedStep>& steps, MovePlace& at) {
    if (steps.empty()) return false;
    std::vector<PlayState> settled;
    std::vector<size_t> from;
    for (size_t i = 0; i < steps.size(); ++i) {
        const PlayState st = search.Settle(steps[i].state);
        // Stone shoes on the arrows are on their way off them, where they break.
        if (st.shoes && search.IsArrowCell(st.cell)) continue;
        if (!settled.empty() && settled.back() == st) continue;
        settled.push_back(st);
        from.push_back(i);
    }
    if (settled.empty() || !search.CanWin(settled.front())) return false;
    // The first state of the play from which the stage can no longer be won.
    for (size_t i = 1; i < settled.size(); ++i) {
        if (search.CanWin(settled[i])) continue;
        at = PlayedMove(search, settled[i - 1], settled[i], steps[from[i]]);
        return true;
    }
    return false;
}

}  // namespace


bool ExpectNames(const StageSource& stage, const WrongMove& move, const PlayState& st, const DeadEndWhy& why) {
    if (move.expect != why.loss) return false;
    if (why.loss == "unbeatable") {
        const SourceObject* enemy = stage.Find(move.enemy);
        return enemy && IsEnemyKeyword(enemy->keyword) && KindDigit(enemy->keyword) == why.enemyKind;
    }
    if (why.loss == "stranded") {
        const SourceObject* room = stage.Find(move.enemy);
        return room && CanWalkTo(stage, st, At(room->col, room->row));
    }
    return true;
}

std::vector<std::string> CheckDeadEnds(const StageSource& stage, const std::vector<SectionPlay>& plays) {
    std::vector<std::string> faults;
    if (stage.objects.size() > 64) return {stage.path + ": more than 64 objects for the dead-end search"};
    Search search(stage);
    if (!search.Fits())
        return {stage.path + ": more than " + std::to_string(MAX_FOLLOWERS) + " chasers and homers for the dead-end search"};
    for (const SectionPlay& play : plays)
        if (!play.failure.empty())
            faults.push_back(stage.path + ": wrong move " + play.name + ", played in the game: " + play.failure);
    const DeadEndReport report = Run(search, StartState(stage), STATE_LIMIT, true);
    std::vector<MovePlace> made;
    for (const SectionPlay& play : plays) {
        MovePlace at;
        const bool lost = play.failure.empty() && LosingMove(search, play.steps, at);
        if (lost) made.push_back(at);
        // For whoever draws a stage: what each losing wrong move was read as.
        if (!std::getenv("KELVARA_DEBUG")) continue;
        if (lost)
            std::fprintf(stderr, "%s: %s made %d at %d (%zu steps)\n", stage.path.c_str(), play.name.c_str(),
                         static_cast<int>(at.kind), at.place, play.steps.size());
        else
            std::fprintf(stderr, "%s: %s made no losing move (%zu steps)\n", stage.path.c_str(), play.name.c_str(),
                         play.steps.size());
    }
    if (report.incomplete) faults.push_back(stage.path + ": the dead-end search gives up, with too many states");
    if (!report.clearable) faults.push_back(stage.path + ": the dead-end search finds no way to the stairs");
    int unlisted = 0;
    for (const DeadEnd& d : report.deadEnds) {
        bool listed = false;
        for (const MovePlace& at : made) listed = listed || SameMove(search, at, d);
        if (listed) continue;
        if (++unlisted > 12) continue;
        const DeadEndWhy why = Explain(search, d.state);
        std::string loss = why.loss == "unbeatable" ? "ENEMY0" + std::to_string(why.enemyKind) + " left unbeatable"
                           : why.loss == "no-shoes" ? "the stone shoes gone"
                                                    : "stranded";
        faults.push_back(stage.path + ": dead end that no wrong move lists (" + loss + "): in the room at " +
                         CellText(d.state.cell) + " holding " + d.held + ", after " + d.move);
        std::string way;
        for (const std::string& step : d.path) way += (way.empty() ? "" : "; ") + step;
        faults.push_back("    the way there: " + (way.empty() ? std::string("from the start") : way));
    }
    if (unlisted > 12)
        faults.push_back(stage.path + ": and " + std::to_string(unlisted - 12) +
                         " more dead ends that no wrong move lists");
    return faults;
}
