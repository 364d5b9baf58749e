// Reading the three files of a stage: the tile map, the obstacle map and the
// object file, and the stage globals they fill.
#include "stage/stage_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/kit.h"
#include "shell/asset_slots.h"

int tileMap[MAP_SIZE][MAP_SIZE];
int obstacleMap[MAP_SIZE][MAP_SIZE];
int stageObjectCount = 0;
int enemiesLeft = 0;
GameObject* playerObject = nullptr;
GameObject* sealedDoor = nullptr;
GameObject* retrySnapshot = nullptr;
std::string stageFileError;

namespace {

// The stage files were written as Windows text files and are read as the
// game always read them: CR LF is one line break, and a line is taken at most
// 254 bytes at a time, the rest of a longer line coming as the next line.
constexpr size_t LINE_LIMIT = 254;
constexpr size_t LABEL_BYTES = 11;

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using StageFile = std::unique_ptr<FILE, FileCloser>;

void NoteFileError(const std::string& message) {
    if (stageFileError.empty()) stageFileError = message;
}

// The most a stage file may hold. A well-formed grid is 64 lines, at most
// 16 KB even at the reader's 254 bytes a line, and an object file with a
// record on every cell of the field and every line that long is 10 MiB; a
// file beyond this is no stage, and reading it could take for ever.
constexpr off_t STAGE_FILE_LIMIT = 16 * 1024 * 1024;

// Why a file that opened is no stage file, in the words of the system's own
// reasons; null for a regular file.
const char* NotAFileReason(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return std::strerror(EISDIR);
    if (S_ISFIFO(mode)) return "Is a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "Is a device";
    if (S_ISSOCK(mode)) return "Is a socket";
    return "Is not a regular file";
}

// Only a regular file of a stage's size is read. The file is opened without
// waiting, so a named pipe in its place is refused at once instead of
// holding the game until something writes into it, and a device such as
// /dev/zero is refused before it is read without end.
StageFile OpenStageFile(const char* path) {
    const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        NoteFileError(std::string("cannot open ") + path + ": " + std::strerror(errno));
        return nullptr;
    }
    struct stat status;
    const char* refusal = ::fstat(descriptor, &status) != 0   ? std::strerror(errno)
                          : NotAFileReason(status.st_mode)    ? NotAFileReason(status.st_mode)
                          : status.st_size > STAGE_FILE_LIMIT ? std::strerror(EFBIG)
                                                              : nullptr;
    if (refusal == nullptr) {
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
        if (FILE* file = ::fdopen(descriptor, "rb")) return StageFile(file);
        refusal = std::strerror(errno);
    }
    NoteFileError(std::string("cannot read ") + path + ": " + refusal);
    ::close(descriptor);
    return nullptr;
}

int ReadTextByte(FILE* file) {
    int byte = std::getc(file);
    if (byte == '\r') {
        int after = std::getc(file);
        if (after == '\n') return '\n';
        if (after != EOF) std::ungetc(after, file);
    }
    return byte;
}

// False at the end of the file; otherwise the line with its break, if any.
bool ReadLine(FILE* file, std::string& line) {
    line.clear();
    while (line.size() < LINE_LIMIT) {
        int byte = ReadTextByte(file);
        if (byte == EOF) break;
        line.push_back(static_cast<char>(byte));
        if (byte == '\n') break;
    }
    return !line.empty();
}

// The lines of a stage file as the game reads them, each numbered by the
// line of the file it comes from: the pieces of a line longer than the limit
// share its number, so the log can name the line and column a slip is on.
struct LineReader {
    FILE* file;
    int line = 0;              // the file's line the last piece came from, from 1
    bool isRest = false;       // the last piece is the rest of a longer line
    bool goesOn = false;       // the last piece was cut at the limit, and more of its line follows
    bool restIsBreak = false;  // what follows the cut is the line break alone: the line is 254 bytes
    size_t pieceStart = 0;     // where in its line the last piece starts
    off_t bytes = 0;           // read so far
    bool tooLarge = false;     // the file grew past the limit while it was read

    bool Next(std::string& piece) {
        if (tooLarge || !ReadLine(file, piece)) return false;
        // A file that grows as it is read (or one of the system's own that
        // tells no size) stops at the limit too.
        bytes += static_cast<off_t>(piece.size());
        if (bytes > STAGE_FILE_LIMIT) {
            tooLarge = true;
            return false;
        }
        pieceStart = goesOn ? pieceStart + LINE_LIMIT : 0;
        isRest = goesOn;
        if (!isRest) ++line;
        goesOn = piece.size() == LINE_LIMIT && piece.back() != '\n' && !AtEnd();
        restIsBreak = goesOn && BreakFollows();
        return true;
    }

    bool AtEnd() const {
        const int byte = std::getc(file);
        if (byte == EOF) return true;
        std::ungetc(byte, file);
        return false;
    }

    // Looks one line break ahead and comes back: a stage file is a regular
    // file, which can be sought.
    bool BreakFollows() const {
        const long at = std::ftell(file);
        if (at < 0) return false;
        const bool isBreak = ReadTextByte(file) == '\n';
        std::fseek(file, at, SEEK_SET);
        return isBreak;
    }
};

// A file that opened but could not be read to its end (a failing disk, one
// that grew past a stage's size) is a broken stage, as one that cannot be
// opened: read as short, it would open every wall it did not reach.
bool ReadFailed(const LineReader& reader, const char* path) {
    const char* reason = reader.tooLarge            ? std::strerror(EFBIG)
                         : std::ferror(reader.file) ? std::strerror(errno)
                                                    : nullptr;
    if (reason == nullptr) return false;
    NoteFileError(std::string("cannot read ") + path + ": " + reason);
    return true;
}

// The value of a record line: what follows the 11-byte label, less the
// line's last character. That character is meant to be the line break, so a
// last line without one loses a real character, as it always has.
std::string_view LineValue(const std::string& line) {
    if (line.size() <= LABEL_BYTES + 1) return {};
    return std::string_view(line).substr(LABEL_BYTES, line.size() - LABEL_BYTES - 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Decimal conversion as the C library's atoi does it: leading white space and
// one sign skipped, digits up to the first other byte, 0 without digits.
// Numbers beyond an int are held at its limits instead of overflowing.
int ParseDecimal(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    long long magnitude = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        if (magnitude > 1LL + INT_MAX) magnitude = 1LL + INT_MAX;
    }
    long long value = negative ? -magnitude : magnitude;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

// A cell line far beyond the field is held a million cells out: every cell
// there reads as a wall anyway, and the rules' cell arithmetic (a cell times
// 40, a cell plus one) then stays well inside an int.
constexpr int FAR_CELL_LIMIT = 1000000;

int ParseCell(std::string_view text) {
    const int cell = ParseDecimal(text);
    return cell > FAR_CELL_LIMIT ? FAR_CELL_LIMIT : cell < -FAR_CELL_LIMIT ? -FAR_CELL_LIMIT : cell;
}

struct KindSetup {
    const char* keyword;  // null for the player, which every unknown keyword makes
    int kind;
    ImageHandle* frames;
    int drawKind;
    bool transparent;
    int behavior;
    int layer;
    double speed;
    int animLastFrame;
    int animPeriod;
    int voiceSlot;  // -1: no voice
    int facing;
};

// clang-format off
const KindSetup kindSetups[] = {
    {"STAIRS", STAIRS, &imgStairs, DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_GIMMICK, 0, 0, 0, -1, FACE_UP},
    {"WORP0", WORP0, imgWorp0, DRAW_ANIMATED, false, BEHAVE_GIMMICK, LAYER_GIMMICK, 0, 1, 25, -1, FACE_UP},
    {"WORP1", WORP1, &imgWorp1, DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_GIMMICK, 0, 0, 0, -1, FACE_UP},
    {"DOOR0", DOOR0, imgDoor0, DRAW_ANIMATED, false, BEHAVE_GIMMICK, LAYER_GIMMICK, 0, 1, 25, -1, FACE_UP},
    {"DOOR1", DOOR1, &imgDoor1, DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_GIMMICK, 0, 0, 0, -1, FACE_UP},
    {"ITEM00", ITEM00, &imgItem[0], DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_ITEM, 0, 0, 0, -1, FACE_UP},
    {"ITEM01", ITEM01, &imgItem[1], DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_ITEM, 0, 0, 0, -1, FACE_UP},
    {"ITEM02", ITEM02, &imgItem[2], DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_ITEM, 0, 0, 0, -1, FACE_UP},
    {"ITEM03", ITEM03, &imgItem[3], DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_ITEM, 0, 0, 0, -1, FACE_UP},
    {"ITEM04", ITEM04, &imgItem[4], DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_ITEM, 0, 0, 0, -1, FACE_UP},
    {"ITEM05", ITEM05, &imgItem[5], DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_ITEM, 0, 0, 0, -1, FACE_UP},
    {"ITEM06", ITEM06, &imgItem[6], DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_ITEM, 0, 0, 0, -1, FACE_UP},
    {"ITEM08", ITEM08, &imgItem[8], DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_ITEM, 0, 0, 0, -1, FACE_UP},
    {"ENEMY00", ENEMY00, &imgEnemy00, DRAW_STATIC, true, BEHAVE_HORIZONTAL_PATROL, LAYER_ENEMY, 0.5, 0, 0, VOICE_ENEMY00, FACE_DOWN},
    {"ENEMY01", ENEMY01, imgEnemy01, DRAW_ANIMATED, true, BEHAVE_VERTICAL_PATROL, LAYER_ENEMY, 1, 1, 15, VOICE_ENEMY01, FACE_DOWN},
    {"ENEMY02", ENEMY02, imgEnemy02, DRAW_ANIMATED, true, BEHAVE_WANDERER, LAYER_ENEMY, 3, 1, 25, VOICE_ENEMY02, FACE_DOWN},
    {"ENEMY03", ENEMY03, imgEnemy03, DRAW_FACING_ANIMATED, true, BEHAVE_CHASER, LAYER_ENEMY, 2.5, 0, 15, VOICE_ENEMY03, FACE_DOWN},
    {"ENEMY04", ENEMY04, &imgEnemy04, DRAW_STATIC, true, BEHAVE_BOUNCER, LAYER_ENEMY, 2.7, 0, 0, VOICE_ENEMY04, FACE_DOWN},
    {"ENEMY05", ENEMY05, imgEnemy05, DRAW_ANIMATED, true, BEHAVE_HOMER, LAYER_ENEMY, 2, 1, 15, VOICE_ENEMY05, FACE_DOWN},
    {"ENEMY06", ENEMY06, imgEnemy06, DRAW_FACING_ANIMATED, true, BEHAVE_SHOOTER, LAYER_ENEMY, 1.5, 0, 15, VOICE_ENEMY06, FACE_DOWN},
    {"BARRICADE", BARRICADE, &imgBarricade, DRAW_STATIC, true, BEHAVE_GIMMICK, LAYER_ENEMY, 0, 0, 0, -1, FACE_DOWN},
    {nullptr, PLAYER, imgPlayer, DRAW_PLAYER, true, BEHAVE_PLAYER, LAYER_PLAYER, 5, 0, 12, VOICE_PLAYER, FACE_DOWN},
};
// clang-format on

const KindSetup& SetupForKeyword(std::string_view keyword) {
    for (const KindSetup& setup : kindSetups) {
        if (setup.keyword == nullptr || keyword == setup.keyword) return setup;
    }
    return kindSetups[std::size(kindSetups) - 1];
}

// "VECTOR0" to "VECTOR7" in file order; anything else moves down-right.
int DirectionForKeyword(std::string_view keyword) {
    static const int directions[8] = {DIR_NONE, DIR_UP_LEFT, DIR_UP,        DIR_UP_RIGHT,
                                      DIR_LEFT, DIR_RIGHT,   DIR_DOWN_LEFT, DIR_DOWN};
    if (keyword.size() == 7 && keyword.substr(0, 6) == "VECTOR" && keyword[6] >= '0' && keyword[6] <= '7') {
        return directions[keyword[6] - '0'];
    }
    return DIR_DOWN_RIGHT;
}

// A stage file's oddities that play goes on from, one line in Log.txt each.
// They are gathered as the file is read and told once it has been read to
// its end: a file refused halfway tells only why it was refused.
using Slips = std::vector<std::string>;

void TellSlips(const char* path, const Slips& slips) {
    for (const std::string& what : slips) AddLogLine((std::string("Stage file ") + path + ": " + what).c_str());
}

// A kind line's text in quotes, on one line of the log whatever bytes it holds.
std::string Quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// What each of a record's ten lines holds, as the log names them.
constexpr const char* RECORD_LINE_NAMES[10] = {"first",  "kind",        "column",   "row",          "direction",
                                               "key",    "warp column", "warp row", "sense radius", "fire radius"};

// One record of ten lines; number is its place in the file (from 1), which
// the log names.
GameObject* ReadRecord(LineReader& reader, Slips& slips, int number) {
    std::string lines[10];
    int kindLine = 0;
    for (int i = 0; i < 10; ++i) {
        reader.Next(lines[i]);
        if (i == 1) kindLine = reader.line;
    }

    const std::string_view keyword = LineValue(lines[1]);
    const KindSetup& setup = SetupForKeyword(keyword);
    // Any text but a keyword makes a player, as it always has; but apart from
    // PLAYER itself such a text is nearly always a slip (a blank line that
    // shifted the records, a typing error), so the log says which record.
    if (setup.keyword == nullptr && keyword != "PLAYER") {
        slips.push_back("record " + std::to_string(number) + " (line " + std::to_string(kindLine) + ") has the kind " +
                        Quoted(keyword) + ", which is no keyword; it is read as a PLAYER");
    }
    GameObject* record = ResetObject();
    record->kind = setup.kind;
    record->frames = setup.frames;
    record->drawKind = setup.drawKind;
    record->transparent = setup.transparent;
    record->behavior = setup.behavior;
    record->layer = setup.layer;
    record->speed = setup.speed;
    record->animFrame = 0;
    record->animLastFrame = setup.animLastFrame;
    record->animPeriod = setup.animPeriod;
    if (setup.voiceSlot >= 0) record->voice = voiceHandles[setup.voiceSlot];
    record->facing = setup.facing;
    record->prevFacing = setup.facing;
    record->state = STATE_ACTIVE;

    // Every record takes every value, whether its kind uses it or not.
    const int col = ParseCell(LineValue(lines[2]));
    const int row = ParseCell(LineValue(lines[3]));
    record->x = 40.0 * col;
    record->y = 40.0 * row;
    record->tile = TileCoord{col, row};
    record->direction = DirectionForKeyword(LineValue(lines[4]));
    record->hasKey = LineValue(lines[5]) == "true";
    record->warpX = 40.0 * ParseCell(LineValue(lines[6]));
    record->warpY = 40.0 * ParseCell(LineValue(lines[7]));
    record->senseRadius = ParseDecimal(LineValue(lines[8]));
    record->fireRadius = ParseDecimal(LineValue(lines[9]));
    return record;
}

// A cell that holds no digit reads as 0, as it always has: a letter where a
// wall was meant opens it, and a character of several bytes takes a cell for
// each of them, shifting the rest of its row. Each row tells its first one.
void TellCellsWithoutDigits(Slips& slips, const LineReader& reader, const std::string& row) {
    const size_t bytes = row.size() - (row.back() == '\n' ? 1 : 0);
    const size_t cells = bytes < size_t(MAP_SIZE) ? bytes : size_t(MAP_SIZE);
    size_t first = 0;
    int count = 0;
    bool beyondAscii = false;
    for (size_t col = 0; col < cells; ++col) {
        if (IsDigit(row[col])) continue;
        if (count++ == 0) first = col;
        beyondAscii = beyondAscii || static_cast<unsigned char>(row[col]) >= 0x80;
    }
    if (count == 0) return;
    std::string what = "line " + std::to_string(reader.line) + ", column " +
                       std::to_string(reader.pieceStart + first + 1) + " is " +
                       Quoted(std::string_view(row).substr(first, 1)) + ", no digit";
    what += count == 1   ? "; it reads as 0"
            : count == 2 ? ", and so is 1 more cell of its row; they read as 0"
                         : ", and so are " + std::to_string(count - 1) + " more cells of its row; they read as 0";
    if (beyondAscii)
        what += "; each byte beyond ASCII takes a cell, so a character of several bytes shifts the rest of the row";
    slips.push_back(what);
}

// What is left of a grid file once its 64 rows are read is ignored, as it
// always was: the rest of a long last line, and any line after it (pushed
// there by long lines above, or one too many). What it loses is told.
void TellLinesPastTheField(Slips& slips, LineReader& reader) {
    const int cutLine = reader.line;
    if (reader.goesOn && !reader.restIsBreak) {
        slips.push_back(reader.isRest
                            ? "the rest of line " + std::to_string(cutLine) + " is past the 64 rows and is ignored"
                            : "line " + std::to_string(cutLine) +
                                  " is longer than 254 bytes; the rest is past the 64 rows and is ignored");
    }
    int firstPast = 0;
    std::string piece;
    while (reader.Next(piece)) {
        if (!reader.isRest && firstPast == 0) firstPast = reader.line;
    }
    if (firstPast == reader.line && firstPast > 0) {
        slips.push_back("line " + std::to_string(firstPast) + " is past the 64 rows and is ignored");
    } else if (firstPast > 0) {
        slips.push_back("lines " + std::to_string(firstPast) + " to " + std::to_string(reader.line) +
                        " are past the 64 rows and are ignored");
    }
}

void ClearStageObjects() {
    ReleaseObjectList();
    ClearStageReferences();
    stageObjectCount = 0;
}

}  // namespace

void ClearStageReferences() {
    playerObject = nullptr;
    sealedDoor = nullptr;
    barricadeList.clear();
    enemiesLeft = 0;
}

void NoteStageReference(GameObject* record) {
    switch (record->kind) {
    case DOOR0: sealedDoor = record; break;
    case BARRICADE: barricadeList.push_back(record); break;
    case PLAYER:
        // A player starts every stage, and every retry, empty-handed.
        playerObject = record;
        record->weaponCode = -1;
        record->shoesCode = -1;
        break;
    default:
        if (record->kind >= ENEMY00 && record->kind <= ENEMY06) ++enemiesLeft;
        break;
    }
}

void ReadGridFile(int grid[MAP_SIZE][MAP_SIZE], const char* path) {
    for (int row = 0; row < MAP_SIZE; ++row) {
        for (int col = 0; col < MAP_SIZE; ++col) grid[row][col] = 0;
    }
    StageFile file = OpenStageFile(path);
    if (!file) return;
    LineReader reader{file.get()};
    Slips slips;
    std::string line;
    int row = 0;
    for (; row < MAP_SIZE && reader.Next(line); ++row) {
        const int reach = static_cast<int>(line.size()) < MAP_SIZE ? static_cast<int>(line.size()) : MAP_SIZE;
        for (int col = 0; col < reach; ++col) {
            if (IsDigit(line[col])) grid[row][col] = line[col] - '0';
        }
        TellCellsWithoutDigits(slips, reader, line);
        // The rest of a long line fills the rows below it, as it always has:
        // a wall's worth of digits can shut the player in, so it is told,
        // once for the line. A line of just the limit has only its break
        // left over, which makes an empty row.
        if (reader.goesOn && !reader.isRest && row + 1 < MAP_SIZE) {
            slips.push_back("line " + std::to_string(reader.line) +
                            (reader.restIsBreak ? " is exactly 254 bytes long; its line break is read as the next row, "
                                                  "whose cells read as 0"
                                                : " is longer than 254 bytes; the rest is read as the next rows"));
        }
        // The cells a short line does not reach read as 0 (floor, or free),
        // as they always have; an emptied wall is worth a line in the log.
        const int cells = static_cast<int>(line.size()) - (line.back() == '\n' ? 1 : 0);
        if (!reader.isRest && cells < MAP_SIZE) {
            slips.push_back("line " + std::to_string(reader.line) + " holds " + std::to_string(cells) +
                            " of the 64 cells; the others read as 0");
        }
    }
    if (row == MAP_SIZE) TellLinesPastTheField(slips, reader);
    if (ReadFailed(reader, path)) return;
    if (row < MAP_SIZE) {
        // Long lines fill more rows than the file has lines.
        const std::string lines =
            reader.line == row ? std::to_string(row) + " of the 64 lines"
            : reader.line == 1 ? "1 line fills " + std::to_string(row) + " of the 64 rows"
                               : std::to_string(reader.line) + " lines fill " + std::to_string(row) + " of the 64 rows";
        slips.push_back(lines + "; the cells of the missing ones read as 0");
    }
    TellSlips(path, slips);
}

void LoadObjectFile(const char* path) {
    ClearStageObjects();

    // The counting pass sees every line, so it is the one that tells of the
    // long ones, and of where the file ends.
    Slips slips;
    int lineCount = 0;
    int lastLine = 0;
    std::string lastPiece;
    {
        StageFile file = OpenStageFile(path);
        if (!file) return;
        LineReader reader{file.get()};
        for (std::string line; reader.Next(line); lastPiece = line) {
            ++lineCount;
            if (reader.goesOn && !reader.isRest) {
                slips.push_back("line " + std::to_string(reader.line) +
                                (reader.restIsBreak
                                     ? " is exactly 254 bytes long; its line break is read as the next line"
                                     : " is longer than 254 bytes; the rest is read as the next lines"));
            }
        }
        if (ReadFailed(reader, path)) return;
        lastLine = reader.line;
    }
    const bool endsInABreak = !lastPiece.empty() && lastPiece.back() == '\n';
    StageFile file = OpenStageFile(path);
    if (!file) return;
    LineReader reader{file.get()};
    // Records are ten lines each; a remainder of up to nine lines is ignored.
    stageObjectCount = lineCount / 10;
    std::string players;
    int playerCount = 0;
    for (int i = 0; i < stageObjectCount; ++i) {
        GameObject* record = ReadRecord(reader, slips, i + 1);
        record->prev = objectListTail;
        objectListTail = record;
        NoteStageReference(record);
        if (record->kind == PLAYER) {
            players += (players.empty() ? "" : ", ") + std::to_string(i + 1);
            ++playerCount;
        }
    }
    if (ReadFailed(reader, path)) {
        ClearStageObjects();
        return;
    }
    // A file cut inside its last record's last line keeps the record, as it
    // always has, but its value loses the line's last character, which is
    // meant to be the line break: 200 reads as 20, and a cut before the
    // value leaves a fire radius of 0.
    if (lineCount > 0 && lineCount % 10 == 0 && !endsInABreak) {
        const std::string what = lastPiece.size() <= LABEL_BYTES + 1
                                     ? "; no value is read, so the fire radius reads as 0"
                                 : lastPiece.back() == '\r' ? ", inside its line break; the value is read whole"
                                                            : ", before its line break; its last character is not read";
        slips.push_back("the file ends inside record " + std::to_string(stageObjectCount) +
                        ", in its fire radius line (line " + std::to_string(lastLine) + ")" + what);
    }
    // A file cut short inside a record loses that record whole, as it always
    // has: an enemy or a door gone without a word would change the stage.
    if (const int remainder = lineCount % 10; remainder > 0) {
        const int stop = endsInABreak ? remainder : remainder - 1;
        const int stopLine = endsInABreak ? lastLine + 1 : lastLine;
        slips.push_back("the file ends inside record " + std::to_string(stageObjectCount + 1) +
                        (endsInABreak ? ", before its " : ", in its ") + RECORD_LINE_NAMES[stop] + " line (line " +
                        std::to_string(stopLine) + "); the record is left out");
    }
    // The last player read is the one the keys move, as it always was; the
    // others stand where they are and answer the keys too.
    if (playerCount > 1) {
        slips.push_back(std::to_string(playerCount) + " PLAYER records (records " + players +
                        "); the last one read is the player");
    }
    TellSlips(path, slips);

    // Every rule of stage play works on the player: a stage without one is
    // refused whole rather than half run.
    if (playerObject == nullptr) {
        NoteFileError(std::string("no PLAYER record in ") + path);
        ClearStageObjects();
    }
}

void LinkObjectsAndSnapshot() {
    GameObject* following = nullptr;
    for (GameObject* record = objectListTail; record != nullptr; record = record->prev) {
        record->next = following;
        following = record;
    }
    objectListHead = following;

    delete[] retrySnapshot;
    retrySnapshot = nullptr;
    if (stageObjectCount <= 0) return;
    retrySnapshot = new GameObject[stageObjectCount];
    GameObject* record = objectListHead;
    for (int i = 0; i < stageObjectCount && record != nullptr; ++i, record = record->next) {
        retrySnapshot[i] = *record;
        retrySnapshot[i].prev = nullptr;
        retrySnapshot[i].next = nullptr;
    }
}
