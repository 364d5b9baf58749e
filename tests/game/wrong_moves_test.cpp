// The wrong moves a player would plausibly make (tests/stages/wrong-moves/):
// each script either still clears its stage, because the stage forgives the
// move, or ends with the player standing in the loss its head names (more
// enemies of a kind than weapons left for them, the stone shoes gone, or a
// room from which the stairs cannot be won), and every such loss is told in
// the README's table of stages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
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

// Whether two cells share a room of the stage as it loads: floor joined by
// steps that meet no obstacle and no slippery floor.
bool SameRoom(int stage, int col, int row, int toCol, int toRow) {
    char name[32];
    std::snprintf(name, sizeof name, "JMapData%02d.txt", stage);
    const std::string obstacles = ReadWholeFile(fs::path(KELVARA_SOURCE_DIR) / "data" / "map" / name);
    std::snprintf(name, sizeof name, "MapData%02d.txt", stage);
    const std::string tiles = ReadWholeFile(fs::path(KELVARA_SOURCE_DIR) / "data" / "map" / name);
    auto open = [&](int c, int r) {
        const size_t at = static_cast<size_t>(r) * 65 + c;  // 64 digits and a line break a row
        return c >= 0 && r >= 0 && c < 64 && r < 64 && at < obstacles.size() && at < tiles.size() &&
               obstacles[at] == '0' && (tiles[at] < '3' || tiles[at] > '6');
    };
    std::set<std::pair<int, int>> seen = {{col, row}};
    std::vector<std::pair<int, int>> todo = {{col, row}};
    while (!todo.empty()) {
        auto [c, r] = todo.back();
        todo.pop_back();
        if (c == toCol && r == toRow) return true;
        for (auto [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
            if (open(c + dc, r + dr) && seen.insert({c + dc, r + dr}).second) todo.push_back({c + dc, r + dr});
    }
    return false;
}

class WrongMoveTest : public ::testing::TestWithParam<std::string> {};

TEST_P(WrongMoveTest, ClearsOrEndsInTheLossItNames) {
    const std::string name = GetParam();
    const std::string text = ReadWholeFile(wrongMoves / name);
    std::smatch frames, expect;
    ASSERT_TRUE(std::regex_search(text, frames, std::regex("--frames (\\d+)"))) << name;
    ASSERT_TRUE(std::regex_search(
        text, expect,
        std::regex("# expect: (clear|lost unbeatable (ENEMY0[0-6])|lost no-shoes|lost stranded (\\d+),(\\d+))\\n")))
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
    double playerX = -1, playerY = -1;
    const std::regex line("obj kind=(\\d+) x=(\\S+) y=(\\S+) state=(\\d+)");
    for (std::sregex_iterator o(run.out.begin(), run.out.end(), line), end; o != end; ++o) {
        objects.insert({std::stoi((*o)[1]), std::stoi((*o)[4])});
        if (std::stoi((*o)[1]) == PLAYER) playerX = std::stod((*o)[2]), playerY = std::stod((*o)[3]);
    }
    auto count = [&](int kind) {
        return std::count_if(objects.begin(), objects.end(), [&](const auto& o) { return o.first == kind; });
    };
    if (expect[1] == "lost no-shoes") {
        EXPECT_EQ(count(ITEM08), 0) << "stone shoes are left\n" << run.out;
    } else if (std::string(expect[1]).rfind("lost stranded", 0) == 0) {
        // Still standing in the named room: the floor joined to its cell
        // without an arrow or anything that blocks when the stage loads.
        const int col = static_cast<int>((playerX + 20) / 40), row = static_cast<int>((playerY + 20) / 40);
        EXPECT_TRUE(objects.count({PLAYER, STATE_ACTIVE})) << run.out;
        EXPECT_TRUE(SameRoom(Stage(name), std::stoi(expect[3]), std::stoi(expect[4]), col, row))
            << "the player stands at " << col << "," << row << "\n"
            << run.out;
    } else {
        // More of the enemy's kind stand than weapons of it are left, held ones included.
        const int enemy = KindOf(expect[2]);
        EXPECT_GT(static_cast<long>(objects.count({enemy, STATE_ACTIVE})), count(enemy - ENEMY00 + ITEM00))
            << "a weapon is left for every " << expect[2] << "\n"
            << run.out;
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
