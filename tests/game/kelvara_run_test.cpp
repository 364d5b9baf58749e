// The headless runner driving the real game through its script format, on a
// run-time folder that borrows the repository's data and material.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/kelvara_run.h"

namespace {

namespace fs = std::filesystem;

// Reads a file whole through the support header's reader; the tests compare snap images byte for
// byte with it.
std::string ReadFile(const fs::path& path) { return ReadWholeFile(path); }

// Each test gets its own folder in the temp directory, named by the test and the process id. The
// game's data and material are linked into game/ under it, so the runner reads the repository's
// files while anything it writes stays in that folder.
class KelvaraRunTest : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        root =
            fs::temp_directory_path() / (std::string("kelvara-run-") + info->name() + "-" + std::to_string(getpid()));
        // Clears a folder left by an earlier run with the same name and pid; the symlinks below
        // would fail if their links already existed.
        fs::remove_all(root);
        fs::create_directories(root / "game");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "data", root / "game" / "data");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", root / "game" / "material");
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs in the folder game/ under root, or in dir.
    RunResult Run(const std::string& script, const std::string& options, const fs::path& dir = {}) {
        // An empty dir runs in root/game; StartItemBeginsAtTheAskedStage passes its own staged
        // folder instead.
        return RunKelvaraRun(dir.empty() ? root / "game" : dir, script, options, root);
    }
};

// Script lines are a frame number and its keys, and a line starting with # is skipped. Snaps at 2
// and 4 each print one report line and write frame-N.png, and the F12 held from frame 6 ends the
// run at 6, well before the 100 frames asked for.
TEST_F(KelvaraRunTest, ScriptedF12EndsTheGameAtItsFrameWithSnaps) {
    // F12 held from frame 6 is read by the update that ends pass 6.
    const std::string script = "# start quietly\n1 none\n3 z pad-1\n5 none\n6 f12\n";
    const std::string options = "--frames 100 --snap 2,4 --out '" + (root / "snaps").string() + "'";
    RunResult first = Run(script, options);
    ASSERT_EQ(first.status, 0) << first.err;
    // The player part is optional because a report line carries it only in some scenes: the menu's
    // frame 444 in the later tests has none.
    const std::regex expected(
        "frame=2 scene=\\d+ stage=\\d+( player=-?\\d+\\.\\d\\d,-?\\d+\\.\\d\\d state=\\d+)?\n"
        "frame=4 scene=\\d+ stage=\\d+( player=-?\\d+\\.\\d\\d,-?\\d+\\.\\d\\d state=\\d+)?\n"
        "end frame=6 exit=0\n");
    EXPECT_TRUE(std::regex_match(first.out, expected)) << first.out;
    std::string snap2 = ReadFile(root / "snaps" / "frame-2.png");
    std::string snap4 = ReadFile(root / "snaps" / "frame-4.png");
    // The first four bytes of any PNG file are its signature.
    EXPECT_EQ(snap2.substr(0, 4), "\x89PNG");
    EXPECT_EQ(snap4.substr(0, 4), "\x89PNG");

    // Same script, same seed: the same game, frame for frame.
    RunResult second = Run(script, options);
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(ReadFile(root / "snaps" / "frame-2.png"), snap2);
    EXPECT_EQ(ReadFile(root / "snaps" / "frame-4.png"), snap4);
}

TEST_F(KelvaraRunTest, StopsAfterTheAskedNumberOfFrames) {
    // With no snap asked for and no key ending the game, the only output is the end line at the
    // frame count.
    RunResult result = Run("1 none\n", "--frames 7");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "end frame=7 exit=0\n");
}

TEST_F(KelvaraRunTest, MalformedScriptLineIsNamedAndNothingRuns) {
    struct Case {
        const char* script;
        const char* line;
    };
    // clang-format off
    const Case cases[] = {
        {"1 z\n3 jump\n", "line 2"},
        {"1 z\nsoon x\n", "line 2"},
        {"# comment\n\n0 z\n", "line 3"},
        {"5 z\n5 x\n", "line 2"},
        {"5 z\n3 x\n", "line 2"},
        {"1 -2 z\n", "line 1"},
        {"1\n", "line 1"},
        {"1 none z\n", "line 1"},
        {"99999999999 z\n", "line 1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunResult result = Run(c.script, "--frames 5");
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.line), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fs::exists(root / "game" / "Log.txt")) << "the kit started";
    }
}

// Among the refused options: no --frames at all, zero frames, a snap list with a non-number, seed
// 0, an unknown option, and stage values outside the range, with trailing letters or with no
// value. Stages 1, 7 and 12 are accepted in other tests.
TEST_F(KelvaraRunTest, BadCommandLineIsRefused) {
    const char* cases[] = {"",
                           "--frames 0",
                           "--frames 5 --snap 3,x",
                           "--frames 5 --seed 0",
                           "--frames 5 --bogus 1",
                           "--frames 5 --stage 0",
                           "--frames 5 --stage 13",
                           "--frames 5 --stage 2x",
                           "--frames 5 --stage"};
    for (const char* options : cases) {
        SCOPED_TRACE(options);
        RunResult result = Run("1 none\n", options);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
        EXPECT_EQ(result.out, "");
    }
}

// The opening runs 442 frames; Z held from frame 444 is read by the menu's
// pass 445, which chooses start, and the stage load presents frame 445.
const char* const START_SCRIPT = "1 none\n444 z\n445 none\n";

// The same script runs twice and only --objects differs. Frame 444 is on the menu (scene 4) and
// lists no objects; frame 450 is in play (scene 7), and its report line is followed by one obj
// line for each object.
TEST_F(KelvaraRunTest, ObjectsFollowEachReportLineInListOrder) {
    RunResult plain = Run(START_SCRIPT, "--frames 450 --snap 444,450 --out '" + (root / "snaps").string() + "'");
    RunResult listed =
        Run(START_SCRIPT, "--frames 450 --snap 444,450 --objects --out '" + (root / "snaps").string() + "'");
    ASSERT_EQ(listed.status, 0) << listed.err;
    // The first stage's records, in the order of the object list's layers;
    // for the caption's five frames the horizontal patrol has walked right at
    // 0.5 px a frame, the vertical one up at 1 px.
    const std::string objects =
        "obj kind=0 x=1280.00 y=1400.00 state=1\n"
        "obj kind=3 x=1280.00 y=1120.00 state=1\n"
        "obj kind=6 x=160.00 y=1160.00 state=1\n"
        "obj kind=7 x=1840.00 y=120.00 state=1\n"
        "obj kind=15 x=882.50 y=920.00 state=1\n"
        "obj kind=16 x=1160.00 y=835.00 state=1\n"
        "obj kind=23 x=960.00 y=160.00 state=1\n";
    const std::string frame450 = "frame=450 scene=7 stage=1 player=960.00,160.00 state=1\n";
    // With --objects the obj lines come straight after frame 450's report line and before the end
    // line.
    EXPECT_EQ(listed.out, "frame=444 scene=4 stage=1\n" + frame450 + objects + "end frame=450 exit=0\n");
    // Without the option not a byte changes.
    EXPECT_EQ(plain.out, "frame=444 scene=4 stage=1\n" + frame450 + "end frame=450 exit=0\n");
}

// The timing lines must come after the output the run prints without --timing. The first is a
// summary over 449 frames: frames 2 to 450, since frame 1 has nothing before it. Then come exactly
// five worst frames, each distinct, sorted from costliest down.
TEST_F(KelvaraRunTest, TimingFollowsTheRunWithoutChangingIt) {
    const std::string snaps = " --snap 444 --out '" + (root / "snaps").string() + "'";
    RunResult plain = Run(START_SCRIPT, "--frames 450" + snaps);
    RunResult timed = Run(START_SCRIPT, "--frames 450 --timing" + snaps);
    ASSERT_EQ(timed.status, 0) << timed.err;
    // The untimed output must be a prefix of the timed output, so --timing only appends lines.
    ASSERT_EQ(timed.out.substr(0, plain.out.size()), plain.out);
    // Frames 2 to 450 each cost the time since the one before.
    std::istringstream lines(timed.out.substr(plain.out.size()));
    std::string line;
    std::smatch m;
    ASSERT_TRUE(std::getline(lines, line));
    const std::regex summary(
        "timing frames=449 median=(\\d+\\.\\d{3})ms p99=(\\d+\\.\\d{3})ms worst=(\\d+\\.\\d{3})ms");
    ASSERT_TRUE(std::regex_match(line, m, summary)) << line;
    const double median = std::stod(m[1]), p99 = std::stod(m[2]), worst = std::stod(m[3]);
    EXPECT_LE(median, p99);
    EXPECT_LE(p99, worst);
    const std::regex worstFrame("timing worst frame=(\\d+) cost=(\\d+\\.\\d{3})ms");
    std::set<int> frames;
    // Starting at the summary's worst means the first listed frame may not cost more than the
    // summary says.
    double previous = worst;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(std::getline(lines, line));
        ASSERT_TRUE(std::regex_match(line, m, worstFrame)) << line;
        const int frame = std::stoi(m[1]);
        const double cost = std::stod(m[2]);
        EXPECT_TRUE(frame >= 2 && frame <= 450) << frame;
        EXPECT_TRUE(frames.insert(frame).second) << "frame " << frame << " listed twice";
        // Both values are parsed from the same three-decimal text, so they can be compared
        // exactly.
        if (i == 0) {
            EXPECT_EQ(cost, worst) << line;
        }
        EXPECT_LE(cost, previous) << "worst first";
        previous = cost;
    }
    // Nothing may follow the five worst-frame lines.
    EXPECT_FALSE(std::getline(lines, line)) << line;

    // One frame has no frame before it to be timed from.
    EXPECT_EQ(Run(START_SCRIPT, "--frames 1 --timing").out, "end frame=1 exit=0\ntiming frames=0\n");
}

// The staged folder holds only stage 1's files and a stage 7 copy of them, with no link to the
// full data. The one change is the player's ROW, from 4 to 5. The snap at 446, one frame after the
// stage load presents 445, shows y 160 for row 4 and 200 for row 5: 40 px per row.
TEST_F(KelvaraRunTest, StartItemBeginsAtTheAskedStage) {
    // The first stage's files as stage 1 and, with the player moved one cell
    // down, as stage 7.
    fs::path game = root / "staged";
    fs::create_directories(game / "data" / "map");
    fs::create_directories(game / "data" / "object");
    fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", game / "material");
    const fs::path data = fs::path(KELVARA_SOURCE_DIR) / "data";
    for (const char* name : {"map/MapData01.txt", "map/JMapData01.txt", "object/ObjectData01.txt"})
        fs::copy_file(data / name, game / "data" / name);
    fs::copy_file(data / "map" / "MapData01.txt", game / "data" / "map" / "MapData07.txt");
    fs::copy_file(data / "map" / "JMapData01.txt", game / "data" / "map" / "JMapData07.txt");
    std::string objects = ReadFile(data / "object" / "ObjectData01.txt");
    const std::string player = "KIND     = PLAYER\nCOLUMN   = 24\nROW      = 4\n";
    // The exact padded text of the record is searched for, so a reformatted data file stops the
    // test here instead of running an unchanged stage 7.
    const size_t at = objects.find(player);
    ASSERT_NE(at, std::string::npos) << "the first stage's player record moved";
    objects.replace(at, player.size(), "KIND     = PLAYER\nCOLUMN   = 24\nROW      = 5\n");
    // Binary mode writes the edited text with its line endings unchanged.
    std::ofstream(game / "data" / "object" / "ObjectData07.txt", std::ios::binary) << objects;

    const std::string options = "--frames 446 --snap 446";
    RunResult seventh = Run(START_SCRIPT, options + " --stage 7", game);
    EXPECT_EQ(seventh.status, 0) << seventh.err;
    EXPECT_EQ(seventh.out, "frame=446 scene=7 stage=7 player=960.00,200.00 state=1\nend frame=446 exit=0\n");
    // Without the option, or with stage 1, the menu starts the first stage.
    const std::string first = "frame=446 scene=7 stage=1 player=960.00,160.00 state=1\nend frame=446 exit=0\n";
    // --stage 1 and no --stage both start the first stage, as stage=1 and the unmoved player show.
    EXPECT_EQ(Run(START_SCRIPT, options + " --stage 1", game).out, first);
    EXPECT_EQ(Run(START_SCRIPT, options, game).out, first);
}

}  // namespace
