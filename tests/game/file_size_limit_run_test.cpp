// The game under a file-size limit (ulimit -f) that Log.txt outgrows: the
// write that would pass it fails as on a full disk instead of ending the
// game, the game plays its proof to the stage clear, and every line of the
// log is either in Log.txt or, from the one that did not fit on, on
// standard error.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/kelvara_run.h"

namespace {

namespace fs = std::filesystem;

// Log.txt may grow to this; the stage below writes a few times as much.
constexpr rlim_t LOG_LIMIT = 2048;

// kelvara-run as RunKelvaraRun runs it, but under the limit, which only the
// child takes on. Its standard error is a pipe, which no limit touches.
RunResult RunUnderLimit(const fs::path& dir, const fs::path& script, const std::vector<std::string>& options,
                        const fs::path& out) {
    const std::string runner = (fs::path(KELVARA_BINARY_DIR) / "tools" / "kelvara-run" / "kelvara-run").string();
    std::vector<std::string> words = {runner, "--dir", dir.string(), "--script", script.string()};
    words.insert(words.end(), options.begin(), options.end());
    int told[2];
    if (pipe(told) != 0) return {-1, "", "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{LOG_LIMIT, LOG_LIMIT};
        const int output = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || output < 0) _exit(126);
        dup2(output, 1);
        dup2(told[1], 2);
        close(told[0]);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(runner.c_str(), argv.data());
        _exit(127);
    }
    close(told[1]);
    std::string err;
    char chunk[4096];
    for (ssize_t got; (got = read(told[0], chunk, sizeof chunk)) > 0;) err.append(chunk, size_t(got));
    close(told[0]);
    int raw = 0;
    waitpid(child, &raw, 0);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(out), err};
}

// The lines of a text that are not the runner's own: the snap it could not
// write under the limit, and the picture library's word on that.
std::string GameLines(const std::string& text) {
    std::istringstream lines(text);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("kelvara-run:", 0) != 0 && line.rfind("libpng", 0) != 0) kept += line + "\n";
    }
    return kept;
}

TEST(FileSizeLimitRunTest, TheGamePlaysOnAndEveryLogLineIsKept) {
    const fs::path root = fs::temp_directory_path() / ("kelvara-file-size-limit-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "game");
    fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", root / "game" / "material");
    fs::copy(fs::path(KELVARA_SOURCE_DIR) / "data", root / "game" / "data", fs::copy_options::recursive);
    // Stage 1 with every 0 of both maps written as the letter o: it reads
    // and plays the same, and the log names a cell on nearly every line.
    for (const char* name : {"MapData01.txt", "JMapData01.txt"}) {
        const fs::path map = root / "game" / "data" / "map" / name;
        std::string text = ReadWholeFile(map);
        for (char& c : text) c = c == '0' ? 'o' : c;
        std::ofstream(map, std::ios::binary) << text;
    }
    const std::string script = ReadWholeFile(fs::path(KELVARA_SOURCE_DIR) / "tests" / "stages" / "stage01.txt");
    std::smatch frames;
    ASSERT_TRUE(std::regex_search(script, frames, std::regex("--frames (\\d+)")));
    const std::string last = frames[1];
    const std::vector<std::string> options = {"--frames", last, "--snap", last, "--out", (root / "snaps").string()};

    std::string joined;
    for (const std::string& option : options) joined += " '" + option + "'";
    const RunResult free = RunKelvaraRun(root / "game", script, joined, root);
    ASSERT_EQ(free.status, 0) << free.err;
    ASSERT_NE(free.out.find("frame=" + last + " scene=10 stage=1"), std::string::npos) << free.out;
    const std::string wholeLog = ReadWholeFile(root / "game" / "Log.txt");
    ASSERT_GT(wholeLog.size(), 2 * LOG_LIMIT) << "the stage no longer fills the log past the limit";

    const RunResult limited = RunUnderLimit(root / "game", root / "script.txt", options, root / "limited-out.txt");
    EXPECT_EQ(limited.status, 0) << limited.err;
    EXPECT_EQ(limited.out, free.out);
    const std::string logPart = ReadWholeFile(root / "game" / "Log.txt");
    EXPECT_LE(logPart.size(), LOG_LIMIT);
    EXPECT_FALSE(logPart.empty());
    EXPECT_EQ(logPart.back(), '\n') << "Log.txt ends inside a line";
    EXPECT_EQ(logPart + GameLines(limited.err), wholeLog);

    fs::remove_all(root);
}

}  // namespace
