// Every stage can be won: the scripts of tests/stages/ play each stage from
// the title menu to its stage-clear screen, and the whole game into the
// ending, through the headless runner on the shipped data.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/kelvara_run.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct Proof {
    const char* script;
    int stage;       // 0: the whole game, without --stage
    int scene;       // where it must stand at its last frame
    int stageShown;  // currentStage there
};

void PrintTo(const Proof& proof, std::ostream* out) { *out << proof.script; }

class StageProofTest : public ::testing::TestWithParam<Proof> {};

TEST_P(StageProofTest, EndsWhereItShould) {
    const Proof& proof = GetParam();
    const fs::path script = fs::path(KELVARA_SOURCE_DIR) / "tests" / "stages" / proof.script;
    const std::string text = ReadFile(script);
    // The script names its own length in its head: "--frames N".
    std::smatch frames;
    ASSERT_TRUE(std::regex_search(text, frames, std::regex("--frames (\\d+)"))) << script;
    const std::string last = frames[1];
    // The whole game names the frame it is in the ending: "at frame N".
    std::smatch ending;
    const bool whole = std::regex_search(text, ending, std::regex("ending \\(scene 12\\) at frame (\\d+)"));
    const std::string check = whole ? std::string(ending[1]) : last;

    // A run-time folder of its own, so parallel runs keep their logs apart.
    const fs::path root =
        fs::temp_directory_path() / ("kelvara-proof-" + std::string(proof.script) + "-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "game");
    fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "data", root / "game" / "data");
    fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", root / "game" / "material");
    const fs::path runner = fs::path(KELVARA_BINARY_DIR) / "tools" / "kelvara-run" / "kelvara-run";
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + runner.string() + "' --dir '" +
                          (root / "game").string() + "' --script '" + script.string() + "' --frames " + last +
                          " --snap " + check + "," + last + " --out '" + (root / "snaps").string() + "'";
    if (proof.stage) command += " --stage " + std::to_string(proof.stage);
    command += " >'" + (root / "out.txt").string() + "' 2>'" + (root / "err.txt").string() + "'";
    const int raw = std::system(command.c_str());
    const std::string out = ReadFile(root / "out.txt"), err = ReadFile(root / "err.txt");
    fs::remove_all(root);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << err;

    std::smatch at;
    ASSERT_TRUE(std::regex_search(out, at, std::regex("frame=" + check + " scene=(\\d+) stage=(\\d+)"))) << out;
    EXPECT_EQ(std::stoi(at[1]), proof.scene) << out;
    EXPECT_EQ(std::stoi(at[2]), proof.stageShown) << out;
    // Nothing pressed after: the stage-clear screen or the ending still stands.
    ASSERT_TRUE(std::regex_search(out, at, std::regex("frame=" + last + " scene=(\\d+) stage=(\\d+)"))) << out;
    EXPECT_EQ(std::stoi(at[1]), proof.scene) << out;
    EXPECT_EQ(std::stoi(at[2]), proof.stageShown) << out;
    EXPECT_NE(out.find("end frame=" + last + " exit=0"), std::string::npos) << out;
}

// Paced for a person: the direction keys held change at least 4 frames apart
// (taps of Z, X and Esc are free).
TEST_P(StageProofTest, ChangesTheDirectionKeysAtAPersonsPace) {
    std::istringstream lines(ReadFile(fs::path(KELVARA_SOURCE_DIR) / "tests" / "stages" / GetParam().script));
    std::string held, line;
    int changedAt = -1000;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        int frame = 0;
        words >> frame;
        std::string directions;
        for (std::string key; words >> key;)
            if (key == "up" || key == "down" || key == "left" || key == "right") directions += key + " ";
        if (directions == held) continue;
        EXPECT_GE(frame - changedAt, 4) << "frame " << frame << ": " << directions;
        held = directions;
        changedAt = frame;
    }
}

constexpr int STAGE_CLEAR = 10;
constexpr int ENDING = 12;

INSTANTIATE_TEST_SUITE_P(
    Scripts, StageProofTest,
    ::testing::Values(Proof{"stage01.txt", 1, STAGE_CLEAR, 1}, Proof{"stage02.txt", 2, STAGE_CLEAR, 2},
                      Proof{"stage03.txt", 3, STAGE_CLEAR, 3}, Proof{"stage04.txt", 4, STAGE_CLEAR, 4},
                      Proof{"stage05.txt", 5, STAGE_CLEAR, 5}, Proof{"stage06.txt", 6, STAGE_CLEAR, 6},
                      Proof{"stage07.txt", 7, STAGE_CLEAR, 7}, Proof{"stage08.txt", 8, STAGE_CLEAR, 8},
                      Proof{"stage09.txt", 9, STAGE_CLEAR, 9}, Proof{"stage10.txt", 10, STAGE_CLEAR, 10},
                      Proof{"stage11.txt", 11, STAGE_CLEAR, 11}, Proof{"stage12.txt", 12, STAGE_CLEAR, 12},
                      Proof{"whole-game.txt", 0, ENDING, 13}),
    [](const ::testing::TestParamInfo<Proof>& info) { return ScriptTestName(info.param.script); });

}  // namespace
