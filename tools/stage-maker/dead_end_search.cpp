// The dead-end search over a stage's abstract states (see the header).
#include "dead_end_search.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cmath>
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

const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Stage 12's shortcut: a warp at column 16, row 19 up to row 15, opened by
// the defeat by contact that leaves seven enemies.
constexpr int HIDDEN_WARP_FROM = 19 * FIELD + 16, HIDDEN_WARP_TO = 15 * FIELD + 16, HIDDEN_WARP_LEFT = 7;

int KindDigit(const std::string& keyword) { return keyword.back() - '0'; }

// What a graph of the player's moves depends on beside the cell.
struct ReachKey {
    int cell;
    uint64_t opened;
    bool seal, shoes, hidden;
    uint64_t sticky;  // items lying in a passage that the player's hands would take
    bool operator==(const ReachKey&) const = default;
};
struct ReachKeyHash {
    size_t operator()(const ReachKey& k) const {
        return std::hash<uint64_t>()(
            (k.opened * 0x9E3779B97F4A7C15ull ^ (uint64_t(k.cell) << 3 | k.seal << 2 | k.shoes << 1 | k.hidden)) +
            k.sticky * 0xC2B2AE3D27D4EB4Full);
    }
};
struct StateHash {
    size_t operator()(const PlayState& s) const {
        uint64_t h = uint64_t(s.cell) | uint64_t(s.weapon + 1) << 12 | uint64_t(s.key) << 16 | uint64_t(s.shoes) << 17 |
                     uint64_t(s.hiddenWarp) << 18;
        h ^= s.standing * 0x9E3779B97F4A7C15ull;
        h ^= (s.lying + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        h ^= (s.opened + 0x85EBCA77C2B2AE63ull) * 0x165667B19E3779F9ull;
        return std::hash<uint64_t>()(h);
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
// the shooter within its range, a cell within its range at all (-1: none).
struct ShooterReach {
    std::vector<std::pair<int, int>> breaks;
    int lineTo = -1, rangeTo = -1;
};

// How one move can end. The words are made only for a move that is told.
enum MoveType { ONE_WAY, TAKE, SHOE_WALK, OPEN, BEAT, BREAK, SEND_BACK, SPEND };
struct Move {
    PlayState to;
    MoveType type;
    int object = -1, other = -1, cell = -1, cell2 = -1;
};

// What the player can do in one room, the same for every state that stands
// there with the same blockers open: worked out once.
struct RoomFacts {
    std::vector<int> cells;                      // the room's cells
    std::vector<int> downstream;                 // rooms reached one way from it
    uint64_t itemsHere = 0;                      // weapons and shoes lying in the room
    uint64_t enemiesMet = 0;                     // enemies whose rooms touch it
    std::vector<std::pair<int, int>> doorSides;  // a locked door and a cell of the room beside it
    std::vector<std::pair<int, int>> shoeWalks;  // an arrow stepped onto in shoes, and a cell stepped off onto
};

class Search {
public:
    explicit Search(const StageSource& s) : s_(s) {
        for (int i = 0; i < static_cast<int>(s.objects.size()); ++i) {
            const SourceObject& o = s.objects[i];
            const int cell = At(o.col, o.row);
            if (o.keyword == "WORP0" || o.keyword == "WORP1") warpTo_[cell] = At(o.warpCol, o.warpRow);
            if (o.keyword == "DOOR1" || o.keyword == "BARRICADE") blocker_[cell] = i;
            if (o.keyword == "BARRICADE") barricades_.push_back(i);
            if (o.keyword == "DOOR1") doors_.push_back(i);
            if (o.keyword == "DOOR0") door0_ = cell;
            if (o.keyword == "STAIRS") stairs_ = cell;
            if (o.keyword == "PLAYER") start_ = cell;
            if (IsEnemyKeyword(o.keyword)) enemies_.push_back(i);
            if (IsWeaponKeyword(o.keyword) || o.keyword == "ITEM08") items_.push_back(i);
        }
        if (Fits()) {
            FindTwins();
            FindPassageItems();
        }
    }

    // An item lying where the way goes: walled off, it would cut some cells
    // off the player's reach. A player whose hands would take it cannot
    // pass it without taking it.
    void FindPassageItems() {
        uint64_t allOpen = 0;
        for (int i = 0; i < static_cast<int>(s_.objects.size()); ++i) {
            const std::string& k = s_.objects[i].keyword;
            if (k == "DOOR1" || k == "BARRICADE") allOpen |= uint64_t(1) << i;
        }
        const CellSet all = ReachOf({start_, allOpen, true, false, true, 0}).in;
        std::map<int, int> passages;
        for (int i : items_) {
            const int cell = At(s_.objects[i].col, s_.objects[i].row);
            stickyAt_ = {{cell, i}};
            CellSet around = ReachOf({start_, allOpen, true, false, true, uint64_t(1) << i}).in;
            around.set(cell);
            if (around != all) {
                passageItems_ |= uint64_t(1) << i;
                passages[cell] = i;
            }
        }
        stickyAt_ = passages;
        reach_.clear();
    }
    // The passage items that the hands of `st` would take.
    uint64_t Sticky(const PlayState& st) const {
        uint64_t sticky = 0;
        for (int i : items_) {
            if (!(passageItems_ & st.lying >> i & 1)) continue;
            const bool shoes = s_.objects[i].keyword == "ITEM08";
            if (shoes ? !st.shoes : st.weapon < 0 && !st.key) sticky |= uint64_t(1) << i;
        }
        return sticky;
    }

    // The least graph of the player's moves (nothing open, in stone shoes)
    // has a subset of every graph's moves, so objects in one of its rooms
    // share a room in all of them.
    void FindTwins() {
        const int n = static_cast<int>(s_.objects.size());
        twin_.assign(n, 0);
        twinBefore_.assign(n, -1);
        uint64_t allOpen = 0;
        for (int i = 0; i < n; ++i) {
            twin_[i] = i;
            const std::string& k = s_.objects[i].keyword;
            if (k == "DOOR1" || k == "BARRICADE") allOpen |= uint64_t(1) << i;
        }
        auto roomOf = [&](int i) {
            const int cell = At(s_.objects[i].col, s_.objects[i].row);
            return static_cast<int>(ReachOf({cell, 0, false, true, false, 0}).room[cell]);
        };
        auto alike = [&](int a, int b) {
            const SourceObject &x = s_.objects[a], &y = s_.objects[b];
            if (x.keyword != y.keyword) return false;
            if (IsEnemyKeyword(x.keyword))
                return !x.key && !y.key && x.fire == y.fire && EnemyArea(a, 0) == EnemyArea(b, 0) &&
                       EnemyArea(a, allOpen) == EnemyArea(b, allOpen);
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

    bool Fits() const { return s_.objects.size() <= 64; }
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

    // Where a slide from arrow cell `cell` comes to rest, or -1.
    int SlideEnd(int cell) const {
        int c, r;
        return ::SlideEnd(s_, Col(cell), Row(cell), c, r) ? At(c, r) : -1;
    }

    // The player's moves out of one cell: a warp carries it on, an arrow
    // carries it to the slide's end, and it steps onto any free neighbour but
    // an arrow it would walk against; in stone shoes it keeps off the arrows
    // (a step onto one is the walk that breaks them, played on its own).
    void PlayerMoves(int cell, const ReachKey& k, std::vector<int>& out) const {
        out.clear();
        if (stickyAt_.count(cell) && (k.sticky >> stickyAt_.at(cell) & 1)) return;  // taken, and the hands are full
        if (const int to = WarpFrom(cell, k.hidden); to >= 0) return out.push_back(to);
        if (Arrow(cell)) {
            if (const int end = SlideEnd(cell); end >= 0) out.push_back(end);
            return;
        }
        for (const auto& st : steps) {
            const int n = At(Col(cell) + st[0], Row(cell) + st[1]);
            if (!Passable(n, k.opened, k.seal)) continue;
            if (Arrow(n)) {
                if (k.shoes) continue;
                int dc, dr;
                ArrowStep(Tile(n), dc, dr);
                if (dc == -st[0] && dr == -st[1]) continue;
            }
            out.push_back(n);
        }
    }

    // A cell the player can stand still on.
    bool Standable(int cell, bool hidden) const { return !Arrow(cell) && WarpFrom(cell, hidden) < 0; }

    const Reach& ReachOf(const ReachKey& k) {
        auto found = reach_.find(k);
        if (found != reach_.end()) return *found->second;
        auto r = std::make_unique<Reach>();
        r->room.assign(CELLS, 0);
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
            PlayerMoves(cell, k, f.next);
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

    ReachKey KeyOf(const PlayState& st, int cell) const {
        return {cell, st.opened, st.standing == 0, st.shoes, st.hiddenWarp, Sticky(st)};
    }

    // The state's cell made the name of its room; a warp cell is where it leads.
    PlayState Settle(PlayState st) {
        for (int hops = 0; hops < 4; ++hops) {
            const int to = WarpFrom(st.cell, st.hiddenWarp);
            if (to < 0) break;
            st.cell = to;
        }
        st.cell = ReachOf(KeyOf(st, st.cell)).room[st.cell];
        st.lying = Canonical(st.lying, twins_);
        st.standing = Canonical(st.standing, twins_);
        return st;
    }

    // The cells an enemy can come to while the blockers of `opened` are open.
    const CellSet& EnemyArea(int object, uint64_t opened) {
        auto& slot = areas_[{object, opened}];
        if (slot) return *slot;
        slot = std::make_unique<CellSet>();
        CellSet& area = *slot;
        const SourceObject& o = s_.objects[object];
        const int kind = KindDigit(o.keyword), start = At(o.col, o.row);
        area.set(start);
        if (kind == 5) {
            area.set();  // the homer flies through walls to the player
            return area;
        }
        // A shooter fires at a player within its fire radius and chases only
        // one beyond it but within its sense radius: with the sense no wider
        // than the fire, it never leaves its place.
        if (kind == 6 && o.sense <= o.fire) return area;
        if (kind == 0 || kind == 1) {
            // A patrol walks its one line, and stops at arrows as at walls.
            const bool moves = kind == 0 ? o.vector == "VECTOR4" || o.vector == "VECTOR5"
                                         : o.vector == "VECTOR2" || o.vector == "VECTOR7";
            if (!moves) return area;
            for (int way : {-1, 1}) {
                int cell = start;
                for (;;) {
                    const int n = kind == 0 ? cell + way : cell + way * FIELD;
                    if (!Passable(n, opened, false) || Arrow(n)) break;
                    area.set(cell = n);
                }
            }
            return area;
        }
        // The wanderer, bouncer and chaser walk their rooms and ride the
        // arrows they step on; the shooter keeps off the arrows.
        std::vector<int> todo = {start};
        while (!todo.empty()) {
            const int cell = todo.back();
            todo.pop_back();
            std::vector<int> next;
            if (Arrow(cell)) {
                if (const int end = SlideEnd(cell); end >= 0) next.push_back(end);
            } else {
                for (const auto& st : steps) {
                    const int n = At(Col(cell) + st[0], Row(cell) + st[1]);
                    if (!Passable(n, opened, false)) continue;
                    if (Arrow(n)) {
                        if (kind == 6) continue;
                        int dc, dr;
                        ArrowStep(Tile(n), dc, dr);
                        if (dc == -st[0] && dr == -st[1]) continue;
                    }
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

    // A fireball fired from a shooter standing at `from` at a player standing
    // at `to`, flown frame by frame as the game flies it: the first barricade
    // still standing that it breaks before it reaches the player, or -1.
    int BarricadeOnTheWay(int from, int to, uint64_t opened) const {
        const double sx = 40.0 * Col(from), sy = 40.0 * Row(from), px = 40.0 * Col(to), py = 40.0 * Row(to);
        const double d = std::hypot(px - sx, py - sy);
        if (d == 0) return -1;
        const double vx = 8 * (px - sx) / d, vy = 8 * (py - sy) / d;
        double fx = sx + 7 + 5 * vx, fy = sy + 7 + 5 * vy;
        for (int frame = 0; frame < 50; ++frame) {
            fx += vx;
            fy += vy;
            if (std::hypot(px - fx, py - fy) < 25) return -1;
            for (int b : barricades_) {
                if (opened >> b & 1) continue;
                const SourceObject& o = s_.objects[b];
                if (std::hypot(40.0 * o.col - fx, 40.0 * o.row - fy) < 35) return b;
            }
        }
        return -1;
    }

    void Successors(const PlayState& st, std::vector<Move>& out, bool& goal);
    const RoomFacts& FactsOf(const ReachKey& key);
    std::string Describe(const Move& m) const;

    const ShooterReach& ShooterReachOf(const ReachKey& key, int shooter, const std::vector<int>& room) {
        auto& slot = fire_[{shooter, key}];
        if (slot) return *slot;
        slot = std::make_unique<ShooterReach>();
        ShooterReach& fire = *slot;
        const SourceObject& o = s_.objects[shooter];
        const double range = o.fire;
        const int cells = static_cast<int>(range / 40);
        std::vector<char> inRoom(CELLS, 0);
        for (int c : room)
            if (Standable(c, key.hidden)) inRoom[c] = 1;
        const CellSet& area = EnemyArea(shooter, key.opened);
        std::set<int> broken;
        for (int q = 0; q < CELLS; ++q) {
            if (!area.test(q)) continue;
            // Only a barricade within the fireball's flight can break.
            bool barricadeNear = false;
            for (int b : barricades_)
                if (!(key.opened >> b & 1))
                    barricadeNear = barricadeNear || std::hypot(40.0 * (s_.objects[b].col - Col(q)),
                                                                40.0 * (s_.objects[b].row - Row(q))) < range + 80;
            for (int dr = -cells; dr <= cells; ++dr)
                for (int dc = -cells; dc <= cells; ++dc) {
                    const int c = Col(q) + dc, r = Row(q) + dr;
                    if (c < 0 || r < 0 || c >= FIELD || r >= FIELD || !inRoom[At(c, r)]) continue;
                    if ((dc == 0 && dr == 0) || std::hypot(40.0 * dc, 40.0 * dr) > range) continue;
                    const int b = barricadeNear ? BarricadeOnTheWay(q, At(c, r), key.opened) : -1;
                    if (b >= 0) {
                        if (broken.insert(b).second) fire.breaks.push_back({b, At(c, r)});
                        continue;
                    }
                    if (fire.rangeTo < 0) fire.rangeTo = At(c, r);
                    if ((dc == 0 || dr == 0) && fire.lineTo < 0) fire.lineTo = At(c, r);
                }
        }
        return fire;
    }

private:
    const StageSource& s_;
    std::map<int, int> warpTo_, blocker_;
    std::vector<int> barricades_, doors_, enemies_, items_;
    int door0_ = -1, stairs_ = -1, start_ = -1;
    std::unordered_map<ReachKey, std::unique_ptr<Reach>, ReachKeyHash> reach_;
    std::map<std::pair<int, uint64_t>, std::unique_ptr<CellSet>> areas_;
    struct FireKeyHash {
        size_t operator()(const std::pair<int, ReachKey>& k) const { return ReachKeyHash()(k.second) * 31 + k.first; }
    };
    std::unordered_map<std::pair<int, ReachKey>, std::unique_ptr<ShooterReach>, FireKeyHash> fire_;
    std::unordered_map<ReachKey, std::unique_ptr<RoomFacts>, ReachKeyHash> facts_;
    // Weapons, or enemies, that are alike in every way the search sees: of
    // the same kind, in one room whatever is open (enemies: roaming the same
    // cells, with no key). Each object's first twin and the twin before it.
    std::vector<int> twin_, twinBefore_;
    uint64_t passageItems_ = 0;
    std::map<int, int> stickyAt_;
    std::vector<std::vector<int>> twins_;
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
    std::vector<char> inRoom(CELLS, 0);
    std::set<int> downstream;
    for (int c = 0; c < CELLS; ++c) {
        if (!reach.in.test(c)) continue;
        if (reach.room[c] == key.cell) {
            f.cells.push_back(c);
            inRoom[c] = 1;
        } else if (Standable(c, key.hidden)) {
            downstream.insert(reach.room[c]);
        }
    }
    f.downstream.assign(downstream.begin(), downstream.end());
    for (int i : items_)
        if (inRoom[At(s_.objects[i].col, s_.objects[i].row)]) f.itemsHere |= uint64_t(1) << i;
    for (int e : enemies_) {
        const CellSet& area = EnemyArea(e, key.opened);
        for (int c : f.cells)
            if (area.test(c)) {
                f.enemiesMet |= uint64_t(1) << e;
                break;
            }
    }
    for (int d : doors_) {
        const SourceObject& o = s_.objects[d];
        for (const auto& sp : steps) {
            const int n = At(o.col + sp[0], o.row + sp[1]);
            if (inRoom[n]) {
                f.doorSides.push_back({d, n});
                break;
            }
        }
    }
    if (key.shoes) {
        // A walk over the arrows in stone shoes and off them again, back into
        // the room or beyond: the shoes break wherever it ends.
        CellSet walked;
        for (int c : f.cells)
            for (const auto& sp : steps) {
                const int a = At(Col(c) + sp[0], Row(c) + sp[1]);
                if (!Arrow(a) || walked.test(a) || !Passable(a, key.opened, key.seal)) continue;
                std::vector<int> todo = {a};
                std::set<int> exits;
                walked.set(a);
                while (!todo.empty()) {
                    const int x = todo.back();
                    todo.pop_back();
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
                for (int e : exits) f.shoeWalks.push_back({a, e});
            }
    }
    return f;
}

void Search::Successors(const PlayState& st, std::vector<Move>& out, bool& goal) {
    out.clear();
    const ReachKey key = KeyOf(st, st.cell);
    goal = st.standing == 0 && stairs_ >= 0 && ReachOf(key).in.test(stairs_);
    if (goal) return;
    // On an item in a passage that the hands take: it is taken, nothing else.
    if (stickyAt_.count(st.cell) && (key.sticky >> stickyAt_.at(st.cell) & 1)) {
        const int i = stickyAt_.at(st.cell);
        PlayState to = st;
        to.lying &= ~(uint64_t(1) << i);
        if (s_.objects[i].keyword == "ITEM08") {
            to.shoes = true;
        } else {
            to.weapon = KindDigit(s_.objects[i].keyword);
        }
        out.push_back({Settle(to), TAKE, i, -1, st.cell});
        return;
    }
    const RoomFacts& f = FactsOf(key);
    auto add = [&](PlayState to, MoveType type, int object, int other = -1, int cell = -1, int cell2 = -1) {
        out.push_back({Settle(to), type, object, other, cell, cell2});
    };

    // One way out of the room: a warp, an arrow ride or a chute.
    for (int d : f.downstream) {
        PlayState to = st;
        to.cell = d;
        add(to, ONE_WAY, -1, -1, d);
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
        add(to, TAKE, i, -1, to.cell);
    }

    std::set<int> landed;
    for (auto [arrow, exit] : f.shoeWalks) {
        PlayState to = st;
        to.shoes = false;
        to.cell = exit;
        to = Settle(to);
        if (landed.insert(to.cell).second) out.push_back({to, SHOE_WALK, -1, -1, arrow, exit});
    }

    if (st.key)
        for (auto [d, side] : f.doorSides) {
            if (st.opened >> d & 1) continue;
            PlayState to = st;
            to.key = false;
            to.opened |= uint64_t(1) << d;
            to.cell = side;
            add(to, OPEN, d);
        }

    for (int e : enemies_) {
        if (!(st.standing >> e & 1) || (twin_[e] != e && (st.standing >> twinBefore_[e] & 1))) continue;
        const SourceObject& o = s_.objects[e];
        const int kind = KindDigit(o.keyword);
        auto beaten = [&](PlayState to, bool byContact) {
            to.standing &= ~(uint64_t(1) << e);
            to.weapon = -1;
            if (o.key && !to.key) to.key = true;
            if (byContact && s_.number == 12 && std::popcount(to.standing) == HIDDEN_WARP_LEFT) to.hiddenWarp = true;
            return to;
        };
        if (kind != 6) {
            // Met where its room touches the player's; the homer comes anywhere.
            if (st.weapon == kind && (f.enemiesMet >> e & 1)) add(beaten(st, true), BEAT, e);
            continue;
        }
        // The shooter fires at the player within its range, through walls.
        // The mirror sends a fireball back only along the four directions,
        // and is spent by any other; every fireball breaks the first
        // barricade in its way.
        const ShooterReach& fire = ShooterReachOf(key, e, f.cells);
        for (auto [b, cell] : fire.breaks) {
            PlayState to = st;
            to.opened |= uint64_t(1) << b;
            to.cell = cell;
            add(to, BREAK, e, b);
        }
        if (st.weapon != 6) continue;
        if (fire.lineTo >= 0) {
            PlayState to = beaten(st, false);
            to.cell = fire.lineTo;
            add(to, SEND_BACK, e, -1, fire.lineTo);
        }
        if (fire.rangeTo >= 0) {
            PlayState to = st;
            to.weapon = -1;
            to.cell = fire.rangeTo;
            add(to, SPEND, e);
        }
    }
}

std::string Search::Describe(const Move& m) const {
    switch (m.type) {
    case ONE_WAY: return "going one way to " + CellText(m.cell);
    case TAKE: return "taking " + Name(s_, m.object) + " at " + CellText(m.cell);
    case SHOE_WALK:
        return "walking the arrows at " + CellText(m.cell) + " in stone shoes to " + CellText(m.cell2) +
               ", where they break";
    case OPEN: return "opening " + Name(s_, m.object);
    case BEAT: return "beating " + Name(s_, m.object);
    case BREAK: return "a fireball of " + Name(s_, m.object) + " breaking " + Name(s_, m.other);
    case SEND_BACK: return "sending the fireball of " + Name(s_, m.object) + " back from " + CellText(m.cell);
    case SPEND: return "spending the mirror on a fireball of " + Name(s_, m.object) + " that it does not send back";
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
// moves into it.
DeadEndReport Run(Search& search, const PlayState& from, size_t limit) {
    DeadEndReport report;
    std::unordered_map<PlayState, char, StateHash> settled;  // 1 can still win, 0 cannot
    struct Frame {
        PlayState state;
        std::vector<Move> moves;
        size_t next = 0;
        bool alive = false;
        int came = -1;  // the move of the frame below that led here
    };
    std::vector<Frame> stack;
    std::set<std::tuple<std::string, int, int, std::string, std::string>> told;
    auto lose = [&](const PlayState& st, const std::string& move) {
        DeadEnd d{st, ExplainDeadEnd(search.Stage(), st), Held(st), move, {}};
        if (!told.insert({d.why.loss, d.why.enemyKind, d.state.cell, d.held, d.move}).second) return;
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
    enter(search.Settle(from), -1);
    while (!stack.empty()) {
        if (settled.size() > limit) {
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
        if (f.alive)
            for (const Move& m : f.moves)
                if (!settled.at(m.to)) lose(m.to, search.Describe(m));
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
    if (!report.clearable && !report.incomplete) lose(search.Settle(from), "the start");
    return report;
}

}  // namespace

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
    return Run(search, from, 20000000);
}

DeadEndReport SearchDeadEnds(const StageSource& stage) { return SearchDeadEndsFrom(stage, StartState(stage)); }

DeadEndWhy ExplainDeadEnd(const StageSource& stage, const PlayState& st) {
    int standing[7] = {}, weapons[7] = {};
    bool shoesLeft = st.shoes, shoesOnStage = false;
    for (int i = 0; i < static_cast<int>(stage.objects.size()) && i < 64; ++i) {
        const std::string& k = stage.objects[i].keyword;
        if (IsEnemyKeyword(k) && (st.standing >> i & 1)) ++standing[KindDigit(k)];
        if (IsWeaponKeyword(k) && (st.lying >> i & 1)) ++weapons[KindDigit(k)];
        if (k == "ITEM08") {
            shoesOnStage = true;
            shoesLeft = shoesLeft || (st.lying >> i & 1);
        }
    }
    if (st.weapon >= 0) ++weapons[st.weapon];
    for (int k = 0; k < 7; ++k)
        if (standing[k] > weapons[k]) return {"unbeatable", k};
    // Shoes that are gone, or on the feet of a player who can no longer win
    // with them, break or broke before the crossing they were kept for.
    if (shoesOnStage && (!shoesLeft || st.shoes)) return {"no-shoes", -1};
    return {"stranded", -1};
}

bool CanWalkTo(const StageSource& stage, const PlayState& st, int cell) {
    Search search(stage);
    if (!search.Fits()) return false;
    const PlayState settled = search.Settle(st);
    return search.ReachOf(search.KeyOf(settled, settled.cell)).in.test(cell);
}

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

std::vector<std::string> CheckDeadEnds(const StageSource& stage) {
    std::vector<std::string> faults;
    if (stage.objects.size() > 64) return {stage.path + ": more than 64 objects for the dead-end search"};
    const DeadEndReport report = SearchDeadEnds(stage);
    if (!report.clearable) faults.push_back(stage.path + ": the dead-end search finds no way to the stairs");
    int unlisted = 0;
    for (const DeadEnd& d : report.deadEnds) {
        bool listed = false;
        for (const WrongMove& move : stage.wrongMoves) listed = listed || ExpectNames(stage, move, d.state, d.why);
        if (listed) continue;
        if (++unlisted > 12) continue;
        std::string loss = d.why.loss == "unbeatable" ? "ENEMY0" + std::to_string(d.why.enemyKind) + " left unbeatable"
                           : d.why.loss == "no-shoes" ? "the stone shoes gone"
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
