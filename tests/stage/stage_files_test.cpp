// Reading the grid files and the object file from small files written here.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "shell/asset_slots.h"
#include "stage/stage_files.h"
#include "stage/stage_reset.h"

namespace {

// Each case gets its own empty folder under /tmp. stageFileError is cleared before each case and
// the stage state is reset after it, so the globals one case sets never reach the next.
class StageFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, so pattern holds the created folder's path
        // afterwards.
        char pattern[] = "/tmp/kelvara-stage-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        stageFileError.clear();
    }
    void TearDown() override {
        // Clears the stage state the case's loads left behind before the folder is removed.
        ResetStageState();
        // Whatever a case left there, a folder in a file's place included.
        std::error_code ignored;
        // With an error_code, remove_all reports failure instead of throwing, so a failed removal
        // cannot fail TearDown.
        std::filesystem::remove_all(folder, ignored);
    }

    // Writes the bytes exactly as given, in binary mode, so CR LF breaks and bytes beyond ASCII
    // reach the reader unchanged. Returns the full path.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder + "/" + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        EXPECT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        return path;
    }

    // Every load in these tests calls LoadObjectFile and then LinkObjectsAndSnapshot, in that
    // order.
    void Load(const std::string& bytes) {
        const std::string path = Write("objects.txt", bytes);
        LoadObjectFile(path.c_str());
        LinkObjectsAndSnapshot();
    }

    // Follows the next pointers from objectListHead, so the vector is in list order.
    static std::vector<GameObject*> Records() {
        std::vector<GameObject*> records;
        for (GameObject* r = objectListHead; r != nullptr; r = r->next) records.push_back(r);
        return records;
    }

    std::string folder;
};

// The lines of Log.txt in the working folder (the kit is not started here,
// so its lines are added to what is there).
std::vector<std::string> LogLines() {
    // Log.txt is reopened on each call, so its line count before and after a read can be compared.
    std::ifstream in("Log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A record line: an 11-byte label, then the value.
std::string Line(const std::string& value, const char* lineBreak = "\n") { return "label-----:" + value + lineBreak; }

// The nine value lines of a record, in file order; with the "// one object" header a record is ten
// lines. The defaults give a PLAYER at column 1, row 2, which the value cases read as x 40, y 80.
struct RecordText {
    std::string kind = "PLAYER";
    std::string col = "1";
    std::string row = "2";
    std::string direction = "VECTOR0";
    std::string key = "false";
    std::string warpCol = "0";
    std::string warpRow = "0";
    std::string sense = "0";
    std::string fire = "0";
};

// The header line, then one labelled line per field, each ending in lineBreak, so CR LF files can
// be built as well as LF ones.
std::string Record(const RecordText& r, const char* lineBreak = "\n") {
    std::string text = std::string("// one object") + lineBreak;
    for (const std::string* value :
         {&r.kind, &r.col, &r.row, &r.direction, &r.key, &r.warpCol, &r.warpRow, &r.sense, &r.fire}) {
        text += Line(*value, lineBreak);
    }
    return text;
}

std::string Record(const std::string& kind) {
    RecordText r;
    r.kind = kind;
    return Record(r);
}

// Each digit is (first + i) mod 10: Digits(5) is "12345" and Digits(3, 9) is "901", so the
// expected value of any cell can be worked out from its column.
std::string Digits(int count, int first = 1) {
    std::string line;
    for (int i = 0; i < count; ++i) line += static_cast<char>('0' + (first + i) % 10);
    return line;
}

// ---- Grid files ----------------------------------------------------------------

TEST_F(StageFilesTest, GridLinesFillTheirRowsAndNothingElse) {
    // Row 0 has 30 digits, row 1 has 70, and row 2 mixes digits, letters, a space and a CR LF
    // break. Rows 3 to 49 are all 9s, and nothing follows them.
    std::string text = Digits(30) + "\n" + Digits(70) + "\n" + "12345678ab x45" + "\r\n";
    for (int row = 3; row < 50; ++row) text += std::string(64, '9') + "\n";
    const std::string path = Write("grid.txt", text);
    // The array is static, so it does not live in the test's stack frame. It is filled with 7 so
    // that any cell the reader leaves unwritten would show.
    static int grid[MAP_SIZE][MAP_SIZE];
    for (auto& row : grid) {
        for (int& cell : row) cell = 7;
    }
    ReadGridFile(grid, path.c_str());
    EXPECT_EQ(stageFileError, "");

    for (int col = 0; col < MAP_SIZE; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(grid[0][col], col < 30 ? (col + 1) % 10 : 0);  // a short line ends its row
        EXPECT_EQ(grid[1][col], (col + 1) % 10);                 // bytes past 63 are ignored
    }
    // A letter or a space reads 0; its neighbours keep their digits; the CR
    // LF break and everything after it read 0.
    const int third[16] = {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 4, 5, 0, 0};
    // In "12345678ab x45", columns 8 to 11 hold a, b, a space and x and read 0, while 4 and 5 land
    // in columns 12 and 13.
    for (int col = 0; col < 16; ++col) EXPECT_EQ(grid[2][col], third[col]) << col;
    EXPECT_EQ(grid[49][63], 9);
    // Rows with no line in the file are set to 0, replacing the 7s.
    for (int row = 50; row < MAP_SIZE; ++row) EXPECT_EQ(grid[row][0], 0) << row;  // past the end of the file
}

TEST_F(StageFilesTest, GridLineLongerThanTheLimitSpillsIntoTheNextRow) {
    // 254 bytes are read at a time; the other 46 digits of the line are row 1.
    const std::string path = Write("grid.txt", Digits(300) + "\n" + "5\n");
    static int grid[MAP_SIZE][MAP_SIZE];
    ReadGridFile(grid, path.c_str());
    // Row 0 keeps the first 64 of the 254 bytes read, so column 63 holds digit 64, which is 4.
    EXPECT_EQ(grid[0][63], 4);
    // The 255th digit opens row 1: (254 + 1) mod 10 = 5. Column 45 of row 1 holds digit 300, which
    // is 0.
    EXPECT_EQ(grid[1][0], (254 + 1) % 10);
    EXPECT_EQ(grid[1][45], (299 + 1) % 10);
    // Past the 46 leftover digits the row reads 0, and the line "5" becomes row 2.
    EXPECT_EQ(grid[1][46], 0);
    EXPECT_EQ(grid[2][0], 5);

    // A line of just the limit leaves its break behind: an empty row.
    ReadGridFile(grid, Write("grid.txt", Digits(254) + "\n" + "5\n").c_str());
    EXPECT_EQ(grid[0][63], 4);
    // 254 digits fill the read, so the newline is read alone as row 1 and "5" moves down to row 2.
    EXPECT_EQ(grid[1][0], 0);
    EXPECT_EQ(grid[2][0], 5);
}

TEST_F(StageFilesTest, MissingGridFileReadsAsEmptyAndSaysWhich) {
    static int grid[MAP_SIZE][MAP_SIZE];
    // The cell is set before the read, so the test shows that a missing file clears the grid
    // instead of leaving it as it was.
    grid[5][5] = 3;
    const std::string path = folder + "/JMapData03.txt";
    ReadGridFile(grid, path.c_str());
    EXPECT_EQ(grid[5][5], 0);
    EXPECT_EQ(stageFileError, "cannot open " + path + ": No such file or directory");
    // The first fault is the one reported.
    ReadGridFile(grid, (folder + "/other.txt").c_str());
    // A second failing read keeps the message of the first one.
    EXPECT_EQ(stageFileError, "cannot open " + path + ": No such file or directory");
}

// A folder in a stage file's place opens but cannot be read: a broken stage,
// not an empty one, and no odd line to tell of.
TEST_F(StageFilesTest, AFolderInAStageFilesPlaceIsABrokenStage) {
    const std::string path = folder + "/JMapData04.txt";
    // mkdir returns 0 once the directory exists at the path the reader is given.
    ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
    static int grid[MAP_SIZE][MAP_SIZE];
    grid[5][5] = 3;
    // The log is counted before the reads, so the test can show that the failed reads add no line
    // to it.
    const size_t logBefore = LogLines().size();
    ReadGridFile(grid, path.c_str());
    EXPECT_EQ(grid[5][5], 0);
    EXPECT_EQ(stageFileError, "cannot read " + path + ": Is a directory");
    stageFileError.clear();

    // A good load comes first, so the failed load is seen to empty a stage that had objects in it.
    Load(Record("PLAYER"));
    LoadObjectFile(path.c_str());
    LinkObjectsAndSnapshot();
    EXPECT_EQ(stageFileError, "cannot read " + path + ": Is a directory");
    EXPECT_EQ(objectListHead, nullptr);
    EXPECT_EQ(playerObject, nullptr);
    EXPECT_EQ(stageObjectCount, 0);
    EXPECT_EQ(LogLines().size(), logBefore);
}

// ---- Special files: refused at once, as an unreadable file is ----------------------

// Runs a read on a thread of its own and waits a few seconds for it, so that
// a read that blocks or never ends fails its case instead of the whole run.
bool EndsInTime(std::function<void()> read) {
    // The promise is shared with the thread, so it stays valid even if this function returns on a
    // timeout while the detached thread still runs.
    auto ended = std::make_shared<std::promise<void>>();
    std::future<void> done = ended->get_future();
    std::thread([read = std::move(read), ended] {
        read();
        ended->set_value();
    }).detach();
    // If the read has not ended within 10 seconds, its thread is left running detached and the
    // case fails.
    return done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}

// A named pipe would hold the game until something wrote into it, and
// /dev/zero would be read for ever; a file far beyond any stage's size, or
// a system file that tells no size and reads without end, is no stage
// either. Each stops the stage with its reason, and nothing of it is read.
TEST_F(StageFilesTest, SpecialFilesAndHugeFilesAreRefusedAtOnce) {
    struct SpecialCase {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* reason;
    };
    const SpecialCase cases[] = {
        {"a named pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, "Is a named pipe"},
        {"/dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
         "Is a device"},
        {"/dev/null", [](const std::string& path) { std::filesystem::create_symlink("/dev/null", path); },
         "Is a device"},
        {"a file of more than 16 MiB",
         [](const std::string& path) {
             // A one-byte file is grown to one byte past 16 MiB, so the file is large without that
             // much being written.
             std::ofstream(path) << "1";
             std::filesystem::resize_file(path, 16 * 1024 * 1024 + 1);
         },
         "File too large"},
        {"a system file that tells no size",
         [](const std::string& path) { std::filesystem::create_symlink("/proc/self/pagemap", path); },
         "File too large"},
    };
    const std::string path = folder + "/special.txt";
    for (const SpecialCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is cleared before each case, since mkfifo and create_symlink both fail when the
        // path already exists.
        std::filesystem::remove(path);
        c.make(path);
        const size_t logBefore = LogLines().size();

        static int grid[MAP_SIZE][MAP_SIZE];
        grid[5][5] = 3;
        // The lambda copies path, so the thread has its own copy; grid is static and can be
        // reached without capturing it.
        ASSERT_TRUE(EndsInTime([path] { ReadGridFile(grid, path.c_str()); }));
        EXPECT_EQ(stageFileError, "cannot read " + path + ": " + c.reason);
        EXPECT_EQ(grid[5][5], 0);
        stageFileError.clear();

        // The stage is filled first, as in the folder case, so the refused read is seen to empty
        // it.
        Load(Record("PLAYER"));
        ASSERT_TRUE(EndsInTime([path] {
            LoadObjectFile(path.c_str());
            LinkObjectsAndSnapshot();
        }));
        EXPECT_EQ(stageFileError, "cannot read " + path + ": " + c.reason);
        EXPECT_EQ(objectListHead, nullptr);
        EXPECT_EQ(playerObject, nullptr);
        EXPECT_EQ(stageObjectCount, 0);
        EXPECT_EQ(LogLines().size(), logBefore);  // no slip of a file that was not read
        stageFileError.clear();
    }
}

// ---- Object file: the lines and their values ---------------------------------------

TEST_F(StageFilesTest, RecordsAreTenLinesAndARemainderIsIgnored) {
    // Two records make 20 lines; the five extra lines are fewer than ten, so they add no third
    // record.
    Load(Record("ENEMY00") + Record("PLAYER") + "a\nb\nc\nd\ne\n");
    EXPECT_EQ(stageObjectCount, 2);
    ASSERT_EQ(Records().size(), 2u);
    EXPECT_EQ(objectListHead->kind, ENEMY00);
    EXPECT_EQ(objectListTail->kind, PLAYER);
}

TEST_F(StageFilesTest, LastLineWithoutBreakLosesItsLastCharacter) {
    RecordText r;
    r.fire = "200";
    std::string withBreak = Record(r);
    Load(withBreak);
    EXPECT_EQ(playerObject->fireRadius, 200);
    // Dropping the final newline costs the last line its last character, so "200" reads as 20.
    withBreak.pop_back();
    Load(withBreak);
    EXPECT_EQ(playerObject->fireRadius, 20);
}

TEST_F(StageFilesTest, CrLfIsOneLineBreak) {
    RecordText stairs;
    stairs.kind = "STAIRS";
    stairs.col = "3";
    // The CR LF file loads the same two records, with the stairs at column 3 placed at x 3 × 40 =
    // 120.
    Load(Record(stairs, "\r\n") + Record(RecordText{}, "\r\n"));
    ASSERT_EQ(stageObjectCount, 2);
    EXPECT_EQ(objectListHead->kind, STAIRS);
    EXPECT_EQ(objectListHead->x, 120);
}

TEST_F(StageFilesTest, LongLineIsReadAsTwoLines) {
    // A first line of 300 bytes counts as two, so the record's lines shift:
    // its kind line is the end of the long one, which names no kind.
    std::string text = std::string(300, '#') + "\n" + Record("STAIRS").substr(std::string("// one object\n").size());
    Load(text + "x\n");
    ASSERT_EQ(stageObjectCount, 1);
    EXPECT_EQ(objectListHead->kind, PLAYER);
    EXPECT_EQ(objectListHead->tile.col, 0);  // the "STAIRS" line read as the column
}

TEST_F(StageFilesTest, ValuesAreReadAsTheGameAlwaysHas) {
    struct ValueCase {
        const char* name;
        RecordText text;
        double x, y;
        int col;
        int direction;
        bool hasKey;
        double warpX, sense;
    };
    // with starts from the defaults and applies one change, so each case names only the field it
    // alters.
    auto with = [](auto change) {
        RecordText r;
        change(r);
        return r;
    };
    // clang-format off
    const ValueCase cases[] = {
        {"column 12", with([](RecordText& r) { r.col = "12"; }), 480, 80, 12, DIR_NONE, false, 0, 0},
        {"column -1", with([](RecordText& r) { r.col = "-1"; }), -40, 80, -1, DIR_NONE, false, 0, 0},
        {"spaces, sign, trailing text", with([](RecordText& r) { r.col = " \t+7cells"; r.row = "x9"; }), 280, 0, 7,
         DIR_NONE, false, 0, 0},
        // Cells far beyond the field are held a million cells out, so the
        // rules' cell arithmetic cannot overflow.
        {"a million cells out", with([](RecordText& r) { r.col = "1000000"; }), 40e6, 80, 1000000, DIR_NONE, false, 0,
         0},
        {"beyond a million cells", with([](RecordText& r) { r.col = "1000001"; }), 40e6, 80, 1000000, DIR_NONE, false,
         0, 0},
        {"beyond an int", with([](RecordText& r) { r.col = "99999999999"; }), 40e6, 80, 1000000, DIR_NONE, false, 0,
         0},
        {"below an int", with([](RecordText& r) { r.col = "-99999999999"; }), -40e6, 80, -1000000, DIR_NONE, false, 0,
         0},
        {"a warp beyond an int", with([](RecordText& r) { r.warpCol = "2147483647"; }), 40, 80, 1, DIR_NONE, false,
         40e6, 0},
        {"VECTOR8", with([](RecordText& r) { r.direction = "VECTOR8"; }), 40, 80, 1, DIR_DOWN_RIGHT, false, 0, 0},
        {"empty direction", with([](RecordText& r) { r.direction = ""; }), 40, 80, 1, DIR_DOWN_RIGHT, false, 0, 0},
        {"VECTOR3", with([](RecordText& r) { r.direction = "VECTOR3"; }), 40, 80, 1, DIR_UP_RIGHT, false, 0, 0},
        {"VECTOR5", with([](RecordText& r) { r.direction = "VECTOR5"; }), 40, 80, 1, DIR_RIGHT, false, 0, 0},
        {"VECTOR7", with([](RecordText& r) { r.direction = "VECTOR7"; }), 40, 80, 1, DIR_DOWN, false, 0, 0},
        {"vector1", with([](RecordText& r) { r.direction = "vector1"; }), 40, 80, 1, DIR_DOWN_RIGHT, false, 0, 0},
        {"true", with([](RecordText& r) { r.key = "true"; }), 40, 80, 1, DIR_NONE, true, 0, 0},
        {"True", with([](RecordText& r) { r.key = "True"; }), 40, 80, 1, DIR_NONE, false, 0, 0},
        {"true and a space", with([](RecordText& r) { r.key = "true "; }), 40, 80, 1, DIR_NONE, false, 0, 0},
        {"warp and sense", with([](RecordText& r) { r.warpCol = "5"; r.sense = "120"; }), 40, 80, 1, DIR_NONE, false,
         200, 120},
    };
    // clang-format on
    for (const ValueCase& c : cases) {
        // Each case reloads the file, so the player is rebuilt every time. x is column × 40 and y
        // is row × 40: column −1 gives −40, and row "x9", having no leading digit, gives 0.
        SCOPED_TRACE(c.name);
        Load(Record(c.text));
        ASSERT_NE(playerObject, nullptr);
        // Numbers are read past leading spaces and a sign, up to the first non-digit, so "
        // \t+7cells" gives 7. Columns beyond ±1000000, including those past an int, are held at
        // ±1000000, which puts x at ±40e6.
        EXPECT_EQ(playerObject->x, c.x);
        EXPECT_EQ(playerObject->y, c.y);
        EXPECT_EQ(playerObject->tile.col, c.col);
        // VECTOR0 gives DIR_NONE. An empty direction and the lower-case "vector1" read as VECTOR8
        // does, as DIR_DOWN_RIGHT.
        EXPECT_EQ(playerObject->direction, c.direction);
        // Only the exact text "true" sets hasKey: "True" and "true " with a trailing space do not.
        EXPECT_EQ(playerObject->hasKey, c.hasKey);
        // warpX is warpCol × 40 (5 gives 200), and a warp column past an int is held at a million
        // cells, 40e6. senseRadius is taken as written, 120.
        EXPECT_EQ(playerObject->warpX, c.warpX);
        EXPECT_EQ(playerObject->senseRadius, c.sense);
    }
}

TEST_F(StageFilesTest, ShortLinesGiveEmptyValues) {
    // A kind line that ends inside its label names no kind; a column line of
    // the label alone reads 0.
    Load("// x\nSTAIRS\nlabel-----:\n" + Line("3") + Line("VECTOR2") + Line("true") + "\n\n\n\n");
    ASSERT_EQ(stageObjectCount, 1);
    EXPECT_EQ(playerObject->kind, PLAYER);
    EXPECT_EQ(playerObject->x, 0);
    EXPECT_EQ(playerObject->y, 120);
    EXPECT_EQ(playerObject->direction, DIR_UP);
    EXPECT_TRUE(playerObject->hasKey);
}

// ---- Object file: kinds and the stage references ------------------------------------------

TEST_F(StageFilesTest, EachKindGetsItsSetUp) {
    // With voice handles of 100 + slot, each kind's voice can be matched to its slot: 101 for
    // ENEMY00 up to 108 for PLAYER.
    for (int slot = 0; slot < VOICE_COUNT; ++slot) voiceHandles[slot] = 100 + slot;
    struct KindCase {
        const char* keyword;
        int kind;
        ImageHandle* frames;
        int drawKind;
        int behavior;
        double speed;
        int animLastFrame, animPeriod;
        int voice;
    };
    const KindCase cases[] = {
        {"STAIRS", STAIRS, &imgStairs, DRAW_STATIC, BEHAVE_GIMMICK, 0, 0, 0, 0},
        {"WORP0", WORP0, &imgWorp0[0], DRAW_ANIMATED, BEHAVE_GIMMICK, 0, 1, 25, 0},
        {"WORP1", WORP1, &imgWorp1, DRAW_STATIC, BEHAVE_GIMMICK, 0, 0, 0, 0},
        {"DOOR0", DOOR0, &imgDoor0[0], DRAW_ANIMATED, BEHAVE_GIMMICK, 0, 1, 25, 0},
        {"DOOR1", DOOR1, &imgDoor1, DRAW_STATIC, BEHAVE_GIMMICK, 0, 0, 0, 0},
        {"ITEM00", ITEM00, &imgItem[0], DRAW_STATIC, BEHAVE_GIMMICK, 0, 0, 0, 0},
        {"ITEM03", ITEM03, &imgItem[3], DRAW_STATIC, BEHAVE_GIMMICK, 0, 0, 0, 0},
        {"ITEM06", ITEM06, &imgItem[6], DRAW_STATIC, BEHAVE_GIMMICK, 0, 0, 0, 0},
        {"ITEM08", ITEM08, &imgItem[8], DRAW_STATIC, BEHAVE_GIMMICK, 0, 0, 0, 0},
        {"ENEMY00", ENEMY00, &imgEnemy00, DRAW_STATIC, BEHAVE_HORIZONTAL_PATROL, 0.5, 0, 0, 101},
        {"ENEMY01", ENEMY01, &imgEnemy01[0], DRAW_ANIMATED, BEHAVE_VERTICAL_PATROL, 1, 1, 15, 102},
        {"ENEMY02", ENEMY02, &imgEnemy02[0], DRAW_ANIMATED, BEHAVE_WANDERER, 3, 1, 25, 103},
        {"ENEMY03", ENEMY03, &imgEnemy03[0], DRAW_FACING_ANIMATED, BEHAVE_CHASER, 2.5, 0, 15, 104},
        {"ENEMY04", ENEMY04, &imgEnemy04, DRAW_STATIC, BEHAVE_BOUNCER, 2.7, 0, 0, 105},
        {"ENEMY05", ENEMY05, &imgEnemy05[0], DRAW_ANIMATED, BEHAVE_HOMER, 2, 1, 15, 106},
        {"ENEMY06", ENEMY06, &imgEnemy06[0], DRAW_FACING_ANIMATED, BEHAVE_SHOOTER, 1.5, 0, 15, 107},
        {"BARRICADE", BARRICADE, &imgBarricade, DRAW_STATIC, BEHAVE_GIMMICK, 0, 0, 0, 0},
        {"PLAYER", PLAYER, &imgPlayer[0], DRAW_PLAYER, BEHAVE_PLAYER, 5, 0, 12, 108},
        {"ITEM07", PLAYER, &imgPlayer[0], DRAW_PLAYER, BEHAVE_PLAYER, 5, 0, 12, 108},
        {"DOOR0_OPEN", PLAYER, &imgPlayer[0], DRAW_PLAYER, BEHAVE_PLAYER, 5, 0, 12, 108},
        {"STAIRS ", PLAYER, &imgPlayer[0], DRAW_PLAYER, BEHAVE_PLAYER, 5, 0, 12, 108},
        {"stairs", PLAYER, &imgPlayer[0], DRAW_PLAYER, BEHAVE_PLAYER, 5, 0, 12, 108},
    };
    // ITEM07, DOOR0_OPEN, a trailing space and lower case are no keywords here; each falls back to
    // a full PLAYER set-up.
    std::string text;
    for (const KindCase& c : cases) text += Record(c.keyword);
    Load(text);
    const std::vector<GameObject*> records = Records();
    ASSERT_EQ(records.size(), std::size(cases));
    for (size_t i = 0; i < records.size(); ++i) {
        const KindCase& c = cases[i];
        const GameObject* r = records[i];
        SCOPED_TRACE(c.keyword);
        EXPECT_EQ(r->kind, c.kind);
        EXPECT_EQ(r->frames, c.frames);
        EXPECT_EQ(r->drawKind, c.drawKind);
        EXPECT_EQ(r->behavior, c.behavior);
        EXPECT_EQ(r->speed, c.speed);
        EXPECT_EQ(r->animLastFrame, c.animLastFrame);
        EXPECT_EQ(r->animPeriod, c.animPeriod);
        EXPECT_EQ(r->voice, c.voice);
        EXPECT_EQ(r->state, STATE_ACTIVE);
        EXPECT_EQ(r->animFrame, 0);
        // The rules behind the table.
        EXPECT_EQ(r->transparent, c.kind != WORP0 && c.kind != DOOR0);
        // The comparisons rely on the kinds' numeric order: up to DOOR1 are gimmicks, up to ITEM08
        // items, up to BARRICADE enemies, and anything after is the player layer.
        const int layer = c.kind <= DOOR1       ? LAYER_GIMMICK
                          : c.kind <= ITEM08    ? LAYER_ITEM
                          : c.kind <= BARRICADE ? LAYER_ENEMY
                                                : LAYER_PLAYER;
        EXPECT_EQ(r->layer, layer);
        EXPECT_EQ(r->facing, c.kind >= ENEMY00 ? FACE_DOWN : FACE_UP);
        EXPECT_EQ(r->prevFacing, r->facing);
        // Only PLAYER records start with −1 weapon and shoes codes; every other kind starts at 0.
        EXPECT_EQ(r->weaponCode, c.kind == PLAYER ? -1 : 0);
        EXPECT_EQ(r->shoesCode, c.kind == PLAYER ? -1 : 0);
    }
    // Every player record replaces the last; enemies are counted, barricades not.
    EXPECT_EQ(playerObject, records.back());
    // The seven enemy records, ENEMY00 to ENEMY06, are counted; the BARRICADE record is not.
    EXPECT_EQ(enemiesLeft, 7);
}

TEST_F(StageFilesTest, StageReferencesFollowTheFile) {
    RecordText firstDoor;
    firstDoor.kind = "DOOR0";
    firstDoor.col = "4";
    RecordText secondDoor = firstDoor;
    secondDoor.col = "9";
    RecordText barricadeA;
    barricadeA.kind = "BARRICADE";
    barricadeA.col = "20";
    RecordText barricadeB = barricadeA;
    barricadeB.col = "21";
    // The file holds two DOOR0 and two BARRICADE records in mixed order, to show which of each the
    // stage keeps.
    Load(Record("PLAYER") + Record("ENEMY03") + Record(barricadeB) + Record(firstDoor) + Record("ITEM01") +
         Record(secondDoor) + Record(barricadeA) + Record("ENEMY06"));

    const std::vector<GameObject*> records = Records();
    ASSERT_EQ(records.size(), 8u);
    // File order, whatever the layers: the item is drawn over the player.
    const int kinds[] = {PLAYER, ENEMY03, BARRICADE, DOOR0, ITEM01, DOOR0, BARRICADE, ENEMY06};
    for (size_t i = 0; i < records.size(); ++i) EXPECT_EQ(records[i]->kind, kinds[i]) << i;
    EXPECT_EQ(objectListHead->prev, nullptr);
    EXPECT_EQ(objectListTail, records.back());
    EXPECT_EQ(playerObject, records[0]);
    // The later DOOR0, at column 9, is the sealed door: x = 9 × 40 = 360.
    EXPECT_EQ(sealedDoor, records[5]);
    EXPECT_EQ(sealedDoor->x, 360);
    EXPECT_EQ(enemiesLeft, 2);
    ASSERT_EQ(barricadeList.size(), 2u);
    // barricadeList keeps file order, so B (column 21) comes before A.
    EXPECT_EQ(barricadeList.front(), records[2]);
    EXPECT_EQ(barricadeList.back(), records[6]);
}

TEST_F(StageFilesTest, SnapshotHoldsTheStageAsLoaded) {
    RecordText player;
    player.col = "3";
    Load(Record(player) + Record("ITEM02") + Record("ENEMY01"));
    ASSERT_EQ(stageObjectCount, 3);
    // Play: the item is taken, the player moves, an effect appears.
    RemoveObject(objectListHead->next);
    playerObject->x = 999;
    playerObject->weaponCode = 3;
    SpawnEffect(EFFECT_PICKUP, 0, 0);

    // The snapshot still holds all three records as loaded, unlinked from each other: the player
    // at x 3 × 40 = 120 with weaponCode −1, and the item taken after loading is still there.
    const int kinds[] = {PLAYER, ITEM02, ENEMY01};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(retrySnapshot[i].kind, kinds[i]);
        EXPECT_EQ(retrySnapshot[i].prev, nullptr);
        EXPECT_EQ(retrySnapshot[i].next, nullptr);
    }
    EXPECT_EQ(retrySnapshot[0].x, 120);
    EXPECT_EQ(retrySnapshot[0].weaponCode, -1);
    EXPECT_EQ(retrySnapshot[1].frames, &imgItem[2]);
}

TEST_F(StageFilesTest, NextLoadReplacesTheStage) {
    Load(Record("ENEMY00") + Record("BARRICADE") + Record("DOOR0") + Record("PLAYER"));
    // The second load replaces the count, enemies, sealed door, barricades and snapshot left by
    // the first.
    Load(Record("PLAYER") + Record("STAIRS"));
    EXPECT_EQ(stageObjectCount, 2);
    EXPECT_EQ(Records().size(), 2u);
    EXPECT_EQ(enemiesLeft, 0);
    EXPECT_EQ(sealedDoor, nullptr);
    EXPECT_TRUE(barricadeList.empty());
    EXPECT_EQ(retrySnapshot[1].kind, STAIRS);
}

TEST_F(StageFilesTest, BrokenObjectFilesLeaveAStageWithNothingInIt) {
    struct BrokenCase {
        const char* name;
        bool exists;
        std::string text;
        const char* message;  // then the path
        // why defaults to "", so a message without a reason ends at the path.
        const char* why = "";
    };
    const BrokenCase cases[] = {
        {"missing", false, "", "cannot open ", ": No such file or directory"},
        {"empty", true, "", "no PLAYER record in "},
        {"fewer than ten lines", true, Record("PLAYER").substr(0, 40), "no PLAYER record in "},
        {"no player", true, Record("ENEMY00") + Record("BARRICADE") + Record("DOOR0"), "no PLAYER record in "},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a good two-record stage, so the checks show that the broken file
        // clears it.
        Load(Record("PLAYER") + Record("ENEMY02"));
        ASSERT_EQ(stageFileError, "");
        const std::string path = c.exists ? Write("broken.txt", c.text) : folder + "/ObjectData03.txt";
        LoadObjectFile(path.c_str());
        LinkObjectsAndSnapshot();
        EXPECT_EQ(stageFileError, c.message + path + c.why);
        EXPECT_EQ(objectListHead, nullptr);
        EXPECT_EQ(objectListTail, nullptr);
        EXPECT_EQ(playerObject, nullptr);
        EXPECT_EQ(sealedDoor, nullptr);
        EXPECT_TRUE(barricadeList.empty());
        EXPECT_EQ(stageObjectCount, 0);
        EXPECT_EQ(enemiesLeft, 0);
        // After a broken load, no snapshot is left to retry from.
        EXPECT_EQ(retrySnapshot, nullptr);
        stageFileError.clear();
    }
}

// ---- Odd files: read as ever, named in Log.txt ---------------------------------------

struct OddCase {
    // told lists the expected new Log.txt lines in order; the loop adds the "Stage file <path>: "
    // prefix to each.
    const char* name;
    bool grid;
    std::string text;
    std::vector<std::string> told;  // after "Stage file <path>: "
};

TEST_F(StageFilesTest, OddFilesAreReadAsEverAndNamedInTheLog) {
    std::string fullGrid;
    // Digits(64, row) starts row r at r mod 10, so cell (r, c) holds (r + c) mod 10.
    for (int row = 0; row < MAP_SIZE; ++row) fullGrid += Digits(64, row) + "\r\n";
    // The same grid with line 6 of 1000 digits (told once, not for each of
    // its four pieces), line 1 of the reader's 254 bytes and its break (the
    // break alone is the next row), or a long last row, whose rest falls
    // past the field.
    auto gridWith = [](int line, const std::string& bytes) {
        std::string text;
        for (int row = 0; row < MAP_SIZE; ++row) text += row == line - 1 ? bytes : Digits(64, row) + "\n";
        return text;
    };
    const std::string twoRecords = Record("PLAYER") + Record("STAIRS");
    // A shooter last, as in a stage whose file was cut in its last line.
    RecordText shooter;
    shooter.kind = "ENEMY06";
    shooter.fire = "200";
    const std::string shooterLast = Record("PLAYER") + Record(shooter);
    const std::string crLfRecords = Record(RecordText{}, "\r\n") + Record(shooter, "\r\n");
    // Shared by two cuts: removing "200\n", or cutting back into the label, both leave no value,
    // so the fire radius reads 0.
    const std::string noLastValue =
        "the file ends inside record 2, in its fire radius line (line 20); no value is read, so the fire radius reads "
        "as 0";
    const std::string fiveLines = Record("ENEMY00").substr(0, Record("ENEMY00").find("label-----:false"));
    RecordText tab;
    // A kind with a tab, a quote and three bytes above 0x7F; the log writes each of these as a \x
    // escape.
    tab.kind = "STAIRS\t\"\x82\xA0\xFF";
    const OddCase cases[] = {
        {"a whole grid", true, fullGrid, {}},
        {"a long line",
         true,
         gridWith(6, Digits(1000) + "\n"),
         {"line 6 is longer than 254 bytes; the rest is read as the next rows",
          "lines 62 to 64 are past the 64 rows and are ignored"}},
        {"a line of the reader's limit and its break",
         true,
         gridWith(1, Digits(254) + "\r\n"),
         {"line 1 is exactly 254 bytes long; its line break is read as the next row, whose cells read as 0",
          "line 64 is past the 64 rows and is ignored"}},
        {"a line of the reader's limit with CR LF", true, gridWith(1, Digits(253) + "\r\n"), {}},
        {"a long last row",
         true,
         gridWith(64, Digits(300) + "\n"),
         {"line 64 is longer than 254 bytes; the rest is past the 64 rows and is ignored"}},
        {"a last row of the reader's limit", true, gridWith(64, Digits(254) + "\n"), {}},
        {"a long line that runs past the last row",
         true,
         gridWith(63, Digits(600) + "\n"),
         {"line 63 is longer than 254 bytes; the rest is read as the next rows",
          "the rest of line 63 is past the 64 rows and is ignored", "line 64 is past the 64 rows and is ignored"}},
        {"a 65th line", true, fullGrid + Digits(64) + "\r\n", {"line 65 is past the 64 rows and is ignored"}},
        {"a blank 65th and 66th line",
         true,
         fullGrid + "\n\n",
         {"lines 65 to 66 are past the 64 rows and are ignored"}},
        {"a letter for a wall",
         true,
         gridWith(5, "1111x" + std::string(59, '1') + "\n"),
         {"line 5, column 5 is \"x\", no digit; it reads as 0"}},
        {"spaces between the cells",
         true,
         gridWith(3, "1 0 1\n"),
         {"line 3, column 2 is \" \", no digit, and so is 1 more cell of its row; they read as 0",
          "line 3 holds 5 of the 64 cells; the others read as 0"}},
        {"a character of two bytes",
         true,
         gridWith(2, "10\x81\xA1" + Digits(62) + "\n"),
         {"line 2, column 3 is \"\\x81\", no digit, and so is 1 more cell of its row; they read as 0; each byte "
          "beyond ASCII takes a cell, so a character of several bytes shifts the rest of the row"}},
        {"a letter in the rest of a long line",
         true,
         gridWith(2, Digits(256) + "x\n"),
         {"line 2 is longer than 254 bytes; the rest is read as the next rows",
          "line 2, column 257 is \"x\", no digit; it reads as 0", "line 64 is past the 64 rows and is ignored"}},
        {"a long line in a short file",
         true,
         Digits(64) + "\n" + Digits(300) + "\n",
         {"line 2 is longer than 254 bytes; the rest is read as the next rows",
          "2 lines fill 3 of the 64 rows; the cells of the missing ones read as 0"}},
        {"a short line and a short file",
         true,
         Digits(64) + "\n" + Digits(30) + "\n" + Digits(64),
         {"line 2 holds 30 of the 64 cells; the others read as 0",
          "3 of the 64 lines; the cells of the missing ones read as 0"}},
        {"an empty grid", true, "", {"0 of the 64 lines; the cells of the missing ones read as 0"}},
        {"a whole object file", false, Record("PLAYER") + Record("STAIRS"), {}},
        {"ten blank lines at the end",
         false,
         Record("PLAYER") + Record("STAIRS") + std::string(10, '\n'),
         {"record 3 (line 22) has the kind \"\", which is no keyword; it is read as a PLAYER",
          "2 PLAYER records (records 1, 3); the last one read is the player"}},
        {"a blank line at the top",
         false,
         "\n" + Record("STAIRS") + Record("ENEMY00") + Record("PLAYER"),
         {"record 1 (line 2) has the kind \"ct\", which is no keyword; it is read as a PLAYER",
          "record 2 (line 12) has the kind \"ct\", which is no keyword; it is read as a PLAYER",
          "record 3 (line 22) has the kind \"ct\", which is no keyword; it is read as a PLAYER",
          "the file ends inside record 4, before its kind line (line 32); the record is left out",
          "3 PLAYER records (records 1, 2, 3); the last one read is the player"}},
        {"a kind with a tab, a quote and bytes beyond ASCII",
         false,
         Record("PLAYER") + Record(tab),
         {"record 2 (line 12) has the kind \"STAIRS\\x09\\x22\\x82\\xA0\\xFF\", which is no keyword; it is read as a "
          "PLAYER",
          "2 PLAYER records (records 1, 2); the last one read is the player"}},
        {"a last line without its break",
         false,
         shooterLast.substr(0, shooterLast.size() - 1),
         {"the file ends inside record 2, in its fire radius line (line 20), before its line break; its last "
          "character is not read"}},
        {"a file cut before its last value", false, shooterLast.substr(0, shooterLast.size() - 4), {noLastValue}},
        {"a file cut inside its last label", false, shooterLast.substr(0, shooterLast.size() - 10), {noLastValue}},
        {"a file cut inside its last line break",
         false,
         crLfRecords.substr(0, crLfRecords.size() - 1),
         {"the file ends inside record 2, in its fire radius line (line 20), inside its line break; the value is read "
          "whole"}},
        {"a file cut inside a record's first line",
         false,
         twoRecords + "[3] @ PL",
         {"the file ends inside record 3, in its first line (line 21); the record is left out"}},
        {"a line of the reader's limit",
         false,
         Record("PLAYER") + std::string(254, '#') + "\n" +
             Record("STAIRS").substr(std::string("// one object\n").size()),
         {"line 11 is exactly 254 bytes long; its line break is read as the next line",
          "record 2 (line 11) has the kind \"\", which is no keyword; it is read as a PLAYER",
          "the file ends inside record 3, before its kind line (line 21); the record is left out",
          "2 PLAYER records (records 1, 2); the last one read is the player"}},
        {"a file that ends after five lines of a record",
         false,
         twoRecords + fiveLines,
         {"the file ends inside record 3, before its key line (line 26); the record is left out"}},
        {"a file that ends inside a line of a record",
         false,
         twoRecords + fiveLines + "label-",
         {"the file ends inside record 3, in its key line (line 26); the record is left out"}},
        {"a long line",
         false,
         Record("PLAYER") + std::string(300, '#') + "\n" +
             Record("STAIRS").substr(std::string("// one object\n").size()),
         {"line 11 is longer than 254 bytes; the rest is read as the next lines",
          "record 2 (line 11) has the kind \"" + std::string(35, '#') +
              "\", which is no keyword; it is read as a PLAYER",
          "the file ends inside record 3, before its kind line (line 21); the record is left out",
          "2 PLAYER records (records 1, 2); the last one read is the player"}},
    };
    // Each case writes a new file and reads it with the matching reader, grid or object file.
    for (const OddCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = LogLines().size();
        const std::string path = Write(c.grid ? "grid.txt" : "objects.txt", c.text);
        static int grid[MAP_SIZE][MAP_SIZE];
        if (c.grid) {
            ReadGridFile(grid, path.c_str());
        } else {
            LoadObjectFile(path.c_str());
            LinkObjectsAndSnapshot();
        }
        const std::vector<std::string> lines = LogLines();
        // The log must grow by exactly the told lines; if it does not, the last line read is
        // printed.
        ASSERT_EQ(lines.size(), before + c.told.size()) << lines.back();
        for (size_t i = 0; i < c.told.size(); ++i)
            EXPECT_EQ(lines[before + i], "Stage file " + path + ": " + c.told[i]);
        // Odd files are read and logged, but they never set stageFileError.
        EXPECT_EQ(stageFileError, "");
    }
}

// The reading itself is as it always was: what a short line and a short file
// leave, what a 65th line and a cut record leave, and the last player winning.
TEST_F(StageFilesTest, OddFilesKeepTheirReading) {
    static int grid[MAP_SIZE][MAP_SIZE];
    // Row 1 has 30 digits, so column 29 holds 30 mod 10 = 0. Only column 28's 9 shows where the
    // line stops, column 30 onward reads 0, and row 2 is missing.
    ReadGridFile(grid, Write("grid.txt", Digits(64) + "\n" + Digits(30) + "\n").c_str());
    EXPECT_EQ(grid[1][29], 0);  // (29 + 1) % 10
    EXPECT_EQ(grid[1][28], 9);
    EXPECT_EQ(grid[1][30], 0);
    EXPECT_EQ(grid[0][63], 4);
    EXPECT_EQ(grid[2][0], 0);

    // A 65th line and the rest of a long last line change no cell; a
    // character of two bytes takes two cells and shifts the rest of its row.
    std::string grid64;
    // Row 63 is 300 digits, and the first line is rebuilt with two bytes beyond ASCII; a line "7"
    // is added after it as a 65th line.
    for (int row = 0; row < MAP_SIZE; ++row) grid64 += Digits(row == 63 ? 300 : 64, row) + "\n";
    ReadGridFile(
        grid,
        Write("grid.txt", "10\x81\xA1" + Digits(62) + "\n" + grid64.substr(grid64.find('\n') + 1) + "7\n").c_str());
    // Bytes 0x81 and 0xA1 take columns 2 and 3 and read 0, so the 62 digits start at column 4.
    EXPECT_EQ(grid[0][1], 0);
    EXPECT_EQ(grid[0][2], 0);
    EXPECT_EQ(grid[0][3], 0);
    EXPECT_EQ(grid[0][4], 1);
    EXPECT_EQ(grid[0][63], 0);  // the 60th digit, 0, is the last that fits
    EXPECT_EQ(grid[62][63], (62 + 63) % 10);
    // Row 63 keeps its first 64 digits. The rest of that line and the "7" line fall past the field
    // and change no cell.
    EXPECT_EQ(grid[63][0], 63 % 10);
    EXPECT_EQ(grid[63][63], (63 + 63) % 10);

    // A shooter's fire radius of 200 in a file cut inside its line: the
    // record stays, with what is left of the value.
    RecordText shooter;
    shooter.kind = "ENEMY06";
    shooter.fire = "200";
    const std::string lf = Record("PLAYER") + Record(shooter);
    const std::string crLf = Record(RecordText{}, "\r\n") + Record(shooter, "\r\n");
    // Removing the final LF gives 20, removing "200\n" gives 0, and removing only the LF of a CR
    // LF leaves "200" read whole.
    const std::pair<std::string, double> cuts[] = {
        {lf.substr(0, lf.size() - 1), 20}, {lf.substr(0, lf.size() - 4), 0}, {crLf.substr(0, crLf.size() - 1), 200}};
    for (const auto& [text, fire] : cuts) {
        Load(text);
        ASSERT_EQ(stageObjectCount, 2);
        EXPECT_EQ(objectListTail->kind, ENEMY06);
        EXPECT_EQ(objectListTail->fireRadius, fire);
    }

    // Ten blank lines make a third record whose kind is "" and whose column and row read 0. It is
    // read as a PLAYER at (0, 0) and, as the last one, becomes the player.
    Load(Record("PLAYER") + Record("STAIRS") + std::string(10, '\n'));
    const std::vector<GameObject*> records = Records();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]->kind, PLAYER);
    EXPECT_EQ(records[2]->kind, PLAYER);
    EXPECT_EQ(playerObject, records[2]);
    EXPECT_EQ(playerObject->x, 0);
    EXPECT_EQ(playerObject->y, 0);
}

}  // namespace
