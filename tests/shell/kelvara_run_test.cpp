// The headless runner driving the real game through its script format, on a
// run-time folder that borrows the repository's data and material.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened yields an empty string, so a missing output file compares as empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// status is the runner's exit code, or -1 when it did not exit normally.
struct RunResult {
    int status;
    std::string out, err;
};

class KelvaraRunTest : public ::testing::Test {
protected:
    fs::path root;

    // The folder name carries the test name and process id so concurrent runs do not share a
    // folder, and leftovers from an earlier run are removed first.
    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() / (std::string("kelvara-run-") + info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "game");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "data", root / "game" / "data");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", root / "game" / "material");
    }
    void TearDown() override { fs::remove_all(root); }

    // The dummy SDL drivers let the runner start without a display or audio device; stdout and
    // stderr go to files and are read back after the run.
    RunResult Run(const std::string& script, const std::string& options) {
        std::ofstream(root / "script.txt") << script;
        fs::path runner = fs::path(KELVARA_BINARY_DIR) / "tools" / "kelvara-run" / "kelvara-run";
        std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + runner.string() + "' --dir '" +
                              (root / "game").string() + "' --script '" + (root / "script.txt").string() + "' " +
                              options + " >'" + (root / "out.txt").string() + "' 2>'" + (root / "err.txt").string() + "'";
        int raw = std::system(command.c_str());
        // std::system returns a wait status, so WIFEXITED and WEXITSTATUS are needed to extract
        // the exit code.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(root / "out.txt"), ReadFile(root / "err.txt")};
    }
};

TEST_F(KelvaraRunTest, ScriptedF12EndsTheGameAtItsFrameWithSnaps) {
    // F12 held from frame 6 is read by the update that ends pass 6.
    const std::string script = "# start quietly\n1 none\n3 z pad-1\n5 none\n6 f12\n";
    const std::string options = "--frames 100 --snap 2,4 --out '" + (root / "snaps").string() + "'";
    RunResult first = Run(script, options);
    ASSERT_EQ(first.status, 0) << first.err;
    // Each snap line carries frame, scene and stage, plus a player position with two decimals and
    // a state when there is one; the run ends at frame 6, long before the 100-frame limit.
    const std::regex expected(
        "frame=2 scene=\\d+ stage=\\d+( player=-?\\d+\\.\\d\\d,-?\\d+\\.\\d\\d state=\\d+)?\n"
        "frame=4 scene=\\d+ stage=\\d+( player=-?\\d+\\.\\d\\d,-?\\d+\\.\\d\\d state=\\d+)?\n"
        "end frame=6 exit=0\n");
    EXPECT_TRUE(std::regex_match(first.out, expected)) << first.out;
    std::string snap2 = ReadFile(root / "snaps" / "frame-2.png");
    std::string snap4 = ReadFile(root / "snaps" / "frame-4.png");
    // Each snap file starts with the PNG signature.
    EXPECT_EQ(snap2.substr(0, 4), "\x89PNG");
    EXPECT_EQ(snap4.substr(0, 4), "\x89PNG");

    // Same script, same seed: the same game, frame for frame.
    RunResult second = Run(script, options);
    EXPECT_EQ(second.out, first.out);
    EXPECT_EQ(ReadFile(root / "snaps" / "frame-2.png"), snap2);
    EXPECT_EQ(ReadFile(root / "snaps" / "frame-4.png"), snap4);
}

TEST_F(KelvaraRunTest, StopsAfterTheAskedNumberOfFrames) {
    // Without F12 in the script, the run ends at the frame limit, 7, with exit 0 and no snap
    // lines.
    RunResult result = Run("1 none\n", "--frames 7");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "end frame=7 exit=0\n");
}

TEST_F(KelvaraRunTest, MalformedScriptLineIsNamedAndNothingRuns) {
    struct Case {
        const char* script;
        const char* line;
    };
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        RunResult result = Run(c.script, "--frames 5");
        // Status 2 with empty stdout means the script was refused before any frame ran.
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find(c.line), std::string::npos) << result.err;
        EXPECT_EQ(result.out, "");
        // The kit writes Log.txt into the run-time folder when it starts, so its absence shows the
        // script was checked first.
        EXPECT_FALSE(fs::exists(root / "game" / "Log.txt")) << "the kit started";
    }
}

TEST_F(KelvaraRunTest, BadCommandLineIsRefused) {
    // No --frames at all, a zero frame count, a snap frame that is not a number, seed 0 and an
    // unknown option each draw the usage text and status 2.
    const char* cases[] = {"", "--frames 0", "--frames 5 --snap 3,x", "--frames 5 --seed 0", "--frames 5 --bogus 1"};
    for (const char* options : cases) {
        SCOPED_TRACE(options);
        RunResult result = Run("1 none\n", options);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.err.find("usage:"), std::string::npos);
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
