// The wrong moves a player would plausibly make (tests/stages/wrong-moves/):
// each script either still clears its stage, because the stage forgives the
// move, or ends with the player standing in the loss its head names, and
// every such loss is told in the README's table of stages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "shell/frame_loop.h"
#include "stage/game_object.h"
#include "support/kelvara_run.h"

namespace {

namespace fs = std::filesystem;

const fs::path wrongMoves = fs::path(KELVARA_SOURCE_DIR) / "tests" / "stages" / "wrong-moves";

std::vector<std::string> Scripts() {
    std::vector<std::string> names;
    std::error_code fault;
    for (const auto& entry : fs::directory_iterator(wrongMoves, fault))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int Stage(const std::string& name) { return std::stoi(name.substr(5, 2)); }

// A kind keyword of the object file, ENEMY03 or ITEM08, as the object kind.
int KindOf(const std::string& keyword) {
    const int k = keyword.back() - '0';
    return keyword.rfind("ENEMY", 0) == 0 ? ENEMY00 + k : ITEM00 + k;
}

// The README's row for a stage: "| N | what it is about | where a wrong choice loses it |".
std::string LossColumn(int stage) {
    const std::string readme = ReadWholeFile(fs::path(KELVARA_SOURCE_DIR) / "README.md");
    std::smatch row;
    if (!std::regex_search(readme, row, std::regex("\\n\\| " + std::to_string(stage) + " \\|[^|\\n]*\\|([^|\\n]*)\\|")))
        return "";
    return std::regex_replace(std::string(row[1]), std::regex("^\\s+|\\s+$"), "");
}

class WrongMoveTest : public ::testing::TestWithParam<std::string> {};

TEST_P(WrongMoveTest, ClearsOrEndsInTheLossItNames) {
    const std::string name = GetParam();
    const std::string text = ReadWholeFile(wrongMoves / name);
    std::smatch frames, expect;
    ASSERT_TRUE(std::regex_search(text, frames, std::regex("--frames (\\d+)"))) << name;
    ASSERT_TRUE(
        std::regex_search(text, expect, std::regex("# expect: (clear|lost unbeatable (ENEMY0[0-6])|lost no-shoes)\\n")))
        << name;
    const std::string last = frames[1];
    const fs::path scratch = fs::temp_directory_path() / ("kelvara-wrong-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    // A run-time folder of its own, so parallel runs keep their logs apart.
    fs::create_directories(scratch / "game");
    fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "data", scratch / "game" / "data");
    fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", scratch / "game" / "material");
    const RunResult run = RunKelvaraRun(scratch / "game", text,
                                        "--stage " + std::to_string(Stage(name)) + " --frames " + last + " --snap " +
                                            last + " --objects --out '" + scratch.string() + "'",
                                        scratch);
    fs::remove_all(scratch);
    ASSERT_EQ(run.status, 0) << run.err;

    std::smatch at;
    ASSERT_TRUE(std::regex_search(run.out, at, std::regex("frame=" + last + " scene=(\\d+) stage=(\\d+)"))) << run.out;
    EXPECT_EQ(std::stoi(at[2]), Stage(name));
    if (expect[1] == "clear") {
        EXPECT_EQ(std::stoi(at[1]), SCENE_STAGE_CLEAR) << run.out;
        return;
    }
    // A loss is a dead end with the player still standing in it, not a hit.
    EXPECT_EQ(std::stoi(at[1]), SCENE_PLAY) << run.out;
    std::multiset<std::pair<int, int>> objects;  // kind, state
    const std::regex line("obj kind=(\\d+) x=\\S+ y=\\S+ state=(\\d+)");
    for (std::sregex_iterator o(run.out.begin(), run.out.end(), line), end; o != end; ++o)
        objects.insert({std::stoi((*o)[1]), std::stoi((*o)[2])});
    auto any = [&](int kind) {
        return std::any_of(objects.begin(), objects.end(), [&](const auto& o) { return o.first == kind; });
    };
    if (expect[1] == "lost no-shoes") {
        EXPECT_FALSE(any(ITEM08)) << "stone shoes are left\n" << run.out;
    } else {
        const int enemy = KindOf(expect[2]);
        EXPECT_TRUE(objects.count({enemy, STATE_ACTIVE})) << "no " << expect[2] << " stands\n" << run.out;
        EXPECT_FALSE(any(enemy - ENEMY00 + ITEM00)) << "its weapon is left\n" << run.out;
    }
    EXPECT_FALSE(LossColumn(Stage(name)).empty())
        << "the README's table does not tell the loss of stage " << Stage(name);
}

INSTANTIATE_TEST_SUITE_P(Scripts, WrongMoveTest, ::testing::ValuesIn(Scripts()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return ScriptTestName(info.param); });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WrongMoveTest);

TEST(WrongMoves, EveryStageHasSome) {
    std::set<int> stages;
    for (const std::string& name : Scripts()) stages.insert(Stage(name));
    for (int stage = 1; stage <= 12; ++stage) EXPECT_TRUE(stages.count(stage)) << "stage " << stage;
}

}  // namespace
