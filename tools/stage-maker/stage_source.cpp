/*
 * Reads a stage's source text into a StageSource and writes the stage out as the game's map,
 * obstacle and object files. The source has header lines (stage, idea, at) and sections (map,
 * objects, plan, wrong) that each run to an "end" line. ReadStageSource first collects the map
 * rows and object lines, then builds the field: void inside a walled outer ring, the map laid on
 * it through the legend at the "at" offset, and each object set on the one map character that is
 * its marker. Warp destinations are resolved once every object is placed, and plan steps are
 * checked last against stepShapes, since they name markers. WriteStageFiles puts its three files
 * into a FileBatch; the three-argument form commits that batch, or discards it when anything
 * fails.
 */
#include "stage_source.h"

#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The map's legend: what each drawn character is, as tile and obstacle.
struct Legend {
    char mark;
    // The tile goes to the map file and the obstacle to the obstacle file, each written as a
    // single digit by WriteStageFiles, so both must stay 0 to 9.
    int tile;
    int obstacle;
};
// clang-format off
constexpr Legend legend[] = {
    {' ', 7, 1},  // the void between rooms: nothing drawn, the background shows
    {'#', 1, 1},  // wall
    {'.', 0, 0},  // floor
    {'=', 2, 0},  // see-through floor, a bridge over the void
    {'>', 3, 0},  {'<', 4, 0}, {'^', 5, 0}, {'v', 6, 0},  // slippery floor by its arrow
};
// clang-format on

const Legend* FindLegend(char c) {
    // The returned pointer is into the constant table; nullptr means the character may be an
    // object's marker.
    for (const Legend& l : legend)
        if (l.mark == c) return &l;
    return nullptr;
}

// clang-format off
const char* const keywords[] = {
    "STAIRS", "WORP0", "WORP1", "DOOR0", "DOOR1", "ITEM00", "ITEM01", "ITEM02", "ITEM03",
    "ITEM04", "ITEM05", "ITEM06", "ITEM08", "ENEMY00", "ENEMY01", "ENEMY02", "ENEMY03",
    "ENEMY04", "ENEMY05", "ENEMY06", "BARRICADE", "PLAYER", "SPOT",
};
// clang-format on

bool KnownKeyword(const std::string& word) {
    for (const char* k : keywords)
        if (word == k) return true;
    return false;
}

bool Blocks(const std::string& keyword) { return keyword == "DOOR0" || keyword == "DOOR1" || keyword == "BARRICADE"; }

// A number read whole, every character of the word its own, and within
// [least, most]: "12x", "+3" and 2147483648 are no numbers here.
bool ReadNumber(const std::string& word, int least, int most, int& value) {
    int read = 0;
    const char* end = word.data() + word.size();
    // from_chars takes a leading minus but no plus or blanks, reports result_out_of_range instead
    // of wrapping, and fails on an empty word, so "sense=" with nothing after it is refused; stop
    // != end refuses trailing characters.
    const auto [stop, fault] = std::from_chars(word.data(), end, read);
    if (fault != std::errc() || stop != end || read < least || read > most) return false;
    value = read;
    return true;
}

// Stream extraction treats any run of blanks or tabs as one break, so a line of blanks gives no
// words at all.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A line of nothing but blanks says nothing, in any section but the map,
// where it is a row of the void.
bool Blank(const std::string& line) { return Words(line).empty(); }

// Options come in any order after marker and kind, and a later one of the same sort overrides an
// earlier one: "right left" leaves VECTOR4. Each "return why = ..., false" sets the reason, then
// returns false.
bool ParseObject(const std::string& line, SourceObject& o, std::string& why) {
    std::istringstream words(line);
    std::string marker;
    words >> marker >> o.keyword;
    // A legend character as a marker would be drawn as terrain and never found as an object. A
    // line with only a marker leaves the kind empty, which KnownKeyword refuses.
    if (marker.size() != 1 || FindLegend(marker[0])) return why = "a marker is one character not in the legend", false;
    o.marker = marker[0];
    if (!KnownKeyword(o.keyword)) return why = "unknown kind " + o.keyword, false;
    std::string word;
    while (words >> word) {
        // The text after the first '=', empty when there is none, so "to=" with nothing after it
        // has no one-character value and falls through to "unknown option".
        const std::string value = word.find('=') == std::string::npos ? "" : word.substr(word.find('=') + 1);
        // sense= and fire= pick o.sense or o.fire by the word's first letter; on= takes a legend
        // character that is no obstacle and puts its tile under the object, so on=> gives tile 3.
        if (word == "right") o.vector = "VECTOR5";
        else if (word == "left") o.vector = "VECTOR4";
        else if (word == "up") o.vector = "VECTOR2";
        else if (word == "down") o.vector = "VECTOR7";
        else if (word == "none") o.vector = "VECTOR0";
        else if (word.rfind("VECTOR", 0) == 0) o.vector = word;
        else if (word == "key") o.key = true;
        else if (word.rfind("to=", 0) == 0 && value.size() == 1) o.warpTo = value[0];
        else if (word.rfind("sense=", 0) == 0 || word.rfind("fire=", 0) == 0) {
            // Radii in pixels: the object file holds any int, the game no negative one.
            if (!ReadNumber(value, 0, INT_MAX, word[0] == 's' ? o.sense : o.fire))
                return why = word.substr(0, word.find('=') + 1) + " takes pixels from 0 to " +
                             std::to_string(INT_MAX) + ", not \"" + value + "\"",
                       false;
        }
        else if (word.rfind("on=", 0) == 0 && value.size() == 1 && FindLegend(value[0]) &&
                 FindLegend(value[0])->obstacle == 0)
            o.tileUnder = FindLegend(value[0])->tile;
        else return why = "unknown option " + word, false;
    }
    // The object's column and row are still unset; ReadStageSource places it from the map.
    return true;
}

// The steps of a plan as the autopilot plays them. M is a marker of the
// stage, D a side or a direction key, N a count of frames; every other word
// stands as it is.
// clang-format off
const char* const stepShapes[] = {
    "walk M", "take M", "warp M", "ram M", "door M D", "stairs", "wait N", "hold D N", "face D",
    "until seal", "until gone M", "until fire M", "until nofire M",
};
// clang-format on

bool IsDirection(const std::string& w) { return w == "up" || w == "down" || w == "left" || w == "right"; }

// Whether `step` has the shape; if not, `why` says what is wrong with it.
bool Fits(const StageSource& stage, const std::vector<std::string>& shape, const PlanStep& step, std::string& why) {
    // A different word count returns false with no reason, so CheckStep falls back to listing the
    // usages. Shape words longer than one character, such as "seal", must appear literally.
    if (shape.size() != step.words.size()) return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const std::string& w = step.words[i];
        int count = 0;
        if (shape[i] == "M" && (w.size() != 1 || !stage.Find(w[0])))
            return why = "no marker \"" + w + "\" among the objects", false;
        if (shape[i] == "D" && !IsDirection(w)) return why = "\"" + w + "\" is not up, down, left or right", false;
        // The count is read only to check its range.
        if (shape[i] == "N" && !ReadNumber(w, 1, STEP_LIMIT, count))
            return why = "\"" + w + "\" is not a count of frames from 1 to " + std::to_string(STEP_LIMIT), false;
        if (shape[i].size() > 1 && w != shape[i]) return false;
    }
    return true;
}

// Empty when the step is one the autopilot plays, else what is wrong with it.
std::string CheckStep(const StageSource& stage, const PlanStep& step) {
    // Tries every shape that starts with the step's first word, and the first fit wins. For "until
    // fire Q" with no object Q, "until seal" fails on its word count, "until gone M" on the
    // literal "gone", and "until fire M" sets why to: no marker "Q" among the objects. Steps
    // always have a first word, since blank lines never become steps.
    std::string why, shapes;
    for (const char* text : stepShapes) {
        const std::vector<std::string> shape = Words(text);
        if (shape[0] != step.words[0]) continue;
        if (Fits(stage, shape, step, why)) return "";
        std::string usage;
        for (const std::string& w : shape)
            usage += (usage.empty() ? "" : " ") +
                     (w == "M" ? "MARKER" : w == "D" ? "up|down|left|right" : w == "N" ? "FRAMES" : w);
        shapes += (shapes.empty() ? "" : " or ") + usage;
    }
    if (shapes.empty()) return "unknown step \"" + step.words[0] + "\"";
    // A specific reason beats the usage list: "wait" alone gives "a step wait is wait FRAMES".
    return why.empty() ? "a step " + step.words[0] + " is " + shapes : why;
}

}  // namespace

// Gives the first object with that marker; the pointer is into objects and does not outlive a
// push_back on it.
const SourceObject* StageSource::Find(char marker) const {
    for (const SourceObject& o : objects)
        if (o.marker == marker) return &o;
    return nullptr;
}

bool IsEnemyKeyword(const std::string& k) { return k.rfind("ENEMY", 0) == 0; }
// ITEM00 to ITEM06 are weapons; ITEM08, the shoes, is not.
bool IsWeaponKeyword(const std::string& k) { return k.rfind("ITEM0", 0) == 0 && k != "ITEM08"; }

bool ReadStageSource(const std::string& path, StageSource& stage, std::string& error) {
    std::ifstream file(path);
    if (!file) return error = path + ": cannot read", false;
    // Starts from a fresh StageSource, so nothing the caller's stage held before is kept.
    stage = StageSource();
    stage.path = path;
    std::vector<std::string> mapRows;
    std::vector<std::pair<int, std::string>> objectLines;
    // By default the map's first character lies at 1,1, the first cell inside the ring.
    int offsetCol = 1, offsetRow = 1;
    std::string line, section;
    int lineNumber = 0;
    // Adds the current lineNumber; that is reset later for object lines and plan steps, so each
    // message points at the source line at fault.
    auto fail = [&](const std::string& why) {
        error = path + ":" + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(file, line)) {
        ++lineNumber;
        // Drops the carriage return of a CRLF file, which would otherwise end every map row and
        // every "end".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Inside a section every line belongs to it until "end"; map rows are kept as they are,
        // blank ones included, as rows of the void.
        if (!section.empty()) {
            if (line == "end") {
                section.clear();
            } else if (section == "map") {
                mapRows.push_back(line);
            } else if (Blank(line) || line[0] == '#') {
                continue;
            } else if (section == "objects") {
                objectLines.push_back({lineNumber, line});
            } else {
                PlanStep step;
                step.line = lineNumber;
                step.words = Words(line);
                if (section == "plan") {
                    stage.plan.push_back(step);
                } else if (step.words[0] == "expect") {
                    WrongMove& move = stage.wrongMoves.back();
                    if (!move.expect.empty()) return fail("wrong move " + move.name + " expects twice");
                    const std::string what = step.words.size() > 1 ? step.words[1] : "";
                    const std::string loss = step.words.size() > 2 ? step.words[2] : "";
                    if (what == "clear" && step.words.size() == 2) {
                        move.expect = "clear";
                    } else if (what == "lost" && loss == "unbeatable" && step.words.size() == 4 &&
                               step.words[3].size() == 1) {
                        move.expect = loss;
                        move.enemy = step.words[3][0];
                    } else if (what == "lost" && loss == "no-shoes" && step.words.size() == 3) {
                        move.expect = loss;
                    } else if (what == "lost" && loss == "stranded" && step.words.size() == 4 &&
                               step.words[3].size() == 1) {
                        move.expect = loss;
                        move.enemy = step.words[3][0];
                    } else {
                        return fail(
                            "expect clear, expect lost unbeatable ENEMY, expect lost no-shoes or expect lost stranded "
                            "MARKER");
                    }
                } else {
                    // Steps before and after the expect line both go to the move's plan.
                    stage.wrongMoves.back().plan.push_back(step);
                }
            }
            continue;
        }
        if (Blank(line) || line[0] == '#') continue;
        const std::vector<std::string> words = Words(line);
        const std::string& verb = words[0];
        if (verb == "stage") {
            if (words.size() != 2 || !ReadNumber(words[1], 1, 12, stage.number))
                return fail("stage takes its number, 1 to 12");
        } else if (verb == "idea") {
            // The idea is the rest of the line after the verb, with its leading blanks dropped by
            // std::ws and its inner blanks kept.
            std::istringstream rest(line);
            std::string skip;
            std::getline(rest >> skip >> std::ws, stage.idea);
        } else if (verb == "at") {
            // Where the map's first character lies: a cell of the field.
            if (words.size() != 3 || !ReadNumber(words[1], 0, FIELD - 1, offsetCol) ||
                !ReadNumber(words[2], 0, FIELD - 1, offsetRow))
                return fail("at takes the column and the row of the map's corner, each 0 to " +
                            std::to_string(FIELD - 1));
        } else if (verb == "map" || verb == "objects" || verb == "plan") {
            if (words.size() != 1) return fail(verb + " stands alone on its line");
            section = verb;
        } else if (verb == "wrong") {
            WrongMove move;
            move.name = words.size() == 2 ? words[1] : "";
            if (move.name.empty() ||
                move.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos)
                return fail("a wrong move is named in one word of lower-case letters, digits and dashes");
            // Names must be unique, since messages and the rules name wrong moves by them.
            for (const WrongMove& other : stage.wrongMoves)
                if (other.name == move.name) return fail("wrong move " + move.name + " named twice");
            stage.wrongMoves.push_back(move);
            section = verb;
        } else {
            return fail("unknown line \"" + line + "\"");
        }
    }
    // Reached at end of file, so the message gives the file's last line.
    if (!section.empty()) return fail("section " + section + " has no end");
    for (const WrongMove& move : stage.wrongMoves)
        if (move.expect.empty()) return error = path + ": wrong move " + move.name + " expects nothing", false;
    if (stage.number < 1 || stage.number > 12) return fail("no stage number from 1 to 12");

    // The field: the void everywhere, a wall on its outer ring, then the map.
    for (int r = 0; r < FIELD; ++r)
        for (int c = 0; c < FIELD; ++c) {
            // Every cell starts as an obstacle; the ring is first a wall and the inside void.
            bool ring = r == 0 || c == 0 || r == FIELD - 1 || c == FIELD - 1;
            stage.tile[r][c] = ring ? 1 : 7;
            stage.obstacle[r][c] = 1;
        }
    std::vector<std::pair<char, std::pair<int, int>>> markers;
    for (size_t i = 0; i < mapRows.size(); ++i) {
        for (size_t j = 0; j < mapRows[i].size(); ++j) {
            // Character j of map row i lands at column offsetCol + j, row offsetRow + i: with "at
            // 3 2", the fifth character of the first row is cell 7,2.
            int row = offsetRow + static_cast<int>(i), col = offsetCol + static_cast<int>(j);
            char c = mapRows[i][j];
            // Trailing blanks may run past the inner field; anything else there is refused.
            if (row < 1 || row > FIELD - 2 || col < 1 || col > FIELD - 2) {
                if (c != ' ')
                    return error = path + ": map reaches the outer ring at " + std::to_string(col) + "," +
                                   std::to_string(row),
                           false;
                continue;
            }
            if (const Legend* l = FindLegend(c)) {
                stage.tile[row][col] = l->tile;
                stage.obstacle[row][col] = l->obstacle;
            } else {
                markers.push_back({c, {col, row}});
            }
        }
    }
    // Objects are parsed after the whole map is read, so the order of the map and objects sections
    // does not matter.
    for (const auto& [number, text] : objectLines) {
        lineNumber = number;
        SourceObject o;
        std::string why;
        if (!ParseObject(text, o, why)) return fail(why);
        if (stage.Find(o.marker)) return fail(std::string("marker ") + o.marker + " used twice");
        int found = 0;
        // Counts every place the marker appears and keeps the last; only exactly one place is
        // accepted.
        for (const auto& [c, at] : markers)
            if (c == o.marker) {
                ++found;
                o.col = at.first;
                o.row = at.second;
            }
        if (found != 1)
            return fail(std::string("marker ") + o.marker + " is on the map " + std::to_string(found) + " times");
        // The object's cell takes the tile named by on= and is free unless the kind blocks.
        stage.tile[o.row][o.col] = o.tileUnder;
        stage.obstacle[o.row][o.col] = Blocks(o.keyword) ? 1 : 0;
        stage.objects.push_back(o);
    }
    // The map's outer ring stays an obstacle everywhere, but it is drawn as a
    // wall only where a room's floor touches it; elsewhere the void shows.
    for (int r = 0; r < FIELD; ++r)
        for (int c = 0; c < FIELD; ++c) {
            if (r != 0 && c != 0 && r != FIELD - 1 && c != FIELD - 1) continue;
            bool touched = false;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    int nr = r + dr, nc = c + dc;
                    if (nr < 0 || nc < 0 || nr >= FIELD || nc >= FIELD) continue;
                    touched = touched || (stage.obstacle[nr][nc] == 0 && stage.tile[nr][nc] != 7);
                }
            stage.tile[r][c] = touched ? 1 : 7;
        }
    for (const auto& [c, at] : markers)
        if (!stage.Find(c))
            return error = path + std::string(": map character '") + c + "' is neither legend nor object", false;
    // Resolved only now, since a warp may name an object whose line comes after its own.
    for (SourceObject& o : stage.objects) {
        if (!o.warpTo) continue;
        const SourceObject* to = stage.Find(o.warpTo);
        if (!to) return error = path + std::string(": warp ") + o.marker + " leads to no marker", false;
        o.warpCol = to->col;
        o.warpRow = to->row;
    }
    // The plans are checked last: their steps name the objects.
    auto checkSteps = [&](const std::vector<PlanStep>& steps) {
        for (const PlanStep& step : steps) {
            lineNumber = step.line;
            if (const std::string why = CheckStep(stage, step); !why.empty()) return fail(why);
        }
        return true;
    };
    // The main plan first, then each wrong move's, stopping at the first bad step.
    if (!checkSteps(stage.plan)) return false;
    for (const WrongMove& move : stage.wrongMoves)
        if (!checkSteps(move.plan)) return false;
    return true;
}

bool WriteStageFiles(const StageSource& stage, const std::string& dataDir, FileBatch& batch, std::string& error) {
    namespace fs = std::filesystem;
    char name[64];
    std::error_code fault;
    // Passing an error_code makes create_directories report failure there instead of throwing.
    fs::create_directories(fs::path(dataDir) / "map", fault);
    fs::create_directories(fs::path(dataDir) / "object", fault);
    auto place = [&](const char* pattern) {
        // The pattern takes the stage number in two digits: stage 7 gives map/MapData07.txt.
        std::snprintf(name, sizeof name, pattern, stage.number);
        return (fs::path(dataDir) / name).string();
    };
    // One digit per cell, one text line of FIELD characters per row.
    auto grid = [](const int cells[FIELD][FIELD]) {
        std::string text;
        for (int r = 0; r < FIELD; ++r) {
            for (int c = 0; c < FIELD; ++c) text += static_cast<char>('0' + cells[r][c]);
            text += '\n';
        }
        return text;
    };
    std::ostringstream out;
    int index = 0;
    for (const SourceObject& o : stage.objects) {
        // SPOT objects are left out of the object file, and index counts only the objects written,
        // so the numbering has no gaps.
        if (o.keyword == "SPOT") continue;
        char head[64];
        // A head such as "[01] P PLAYER": the running number, the marker and the kind.
        std::snprintf(head, sizeof head, "[%02d] %c %s", ++index, o.marker, o.keyword.c_str());
        out << head << '\n'
            << "KIND     = " << o.keyword << '\n'
            << "COLUMN   = " << o.col << '\n'
            << "ROW      = " << o.row << '\n'
            << "VECTOR   = " << o.vector << '\n'
            << "KEY      = " << (o.key ? "true" : "false") << '\n'
            << "WARP COL = " << o.warpCol << '\n'
            << "WARP ROW = " << o.warpRow << '\n'
            << "SENSE    = " << o.sense << '\n'
            << "FIRE     = " << o.fire << '\n';
    }
    // && stops at the first failed write, leaving the earlier files in the batch for the caller to
    // commit or discard.
    return WriteIntoBatch(batch, place("map/MapData%02d.txt"), grid(stage.tile), error) &&
           WriteIntoBatch(batch, place("map/JMapData%02d.txt"), grid(stage.obstacle), error) &&
           WriteIntoBatch(batch, place("object/ObjectData%02d.txt"), out.str(), error);
}

bool WriteStageFiles(const StageSource& stage, const std::string& dataDir, std::string& error) {
    FileBatch batch;
    // Committed only when all three files made it into the batch; otherwise nothing in it is kept.
    if (WriteStageFiles(stage, dataDir, batch, error) && CommitBatch(batch, error)) return true;
    DiscardBatch(batch);
    return false;
}
