// The manual and the ending as a player reaches them, through the headless
// runner on the shipped game: the menu's second item opens the manual, and a
// cleared twelfth stage leads to the ending and back to the menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>

#include "support/kelvara_run.h"

namespace {

namespace fs = std::filesystem;

class ScreensRunTest : public ::testing::Test {
protected:
    fs::path root;

    void SetUp() override {
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               (std::string("kelvara-screens-run-") + info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "game");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "data", root / "game" / "data");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", root / "game" / "material");
    }
    void TearDown() override { fs::remove_all(root); }

    RunResult Run(const std::string& script, const std::string& options) {
        return RunKelvaraRun(root / "game", script, options + " --out '" + (root / "snaps").string() + "'", root);
    }
    std::string Snap(int frame) { return ReadWholeFile(root / "snaps" / ("frame-" + std::to_string(frame) + ".png")); }
};

// The scene and stage a snap reported.
std::string SceneAt(const std::string& out, int frame) {
    std::smatch at;
    if (!std::regex_search(out, at, std::regex("frame=" + std::to_string(frame) + " scene=(-?\\d+) stage=(\\d+)")))
        return "no report";
    return "scene " + at[1].str() + ", stage " + at[2].str();
}

// The opening ends with frame 442; the menu's first frame is 443.
TEST_F(ScreensRunTest, TheMenusSecondItemOpensTheManual) {
    const std::string script =
        "444 down\n445 none\n446 z\n447 none\n"  // the manual item
        "450 right\n451 none\n"                  // the second page
        "455 x\n456 none\n"                      // back to the menu
        "460 z\n461 none\n"                      // the manual again: on its cover
        "465 esc\n466 none\n";
    RunResult run = Run(script, "--frames 470 --snap 449,452,457,462,467");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(SceneAt(run.out, 449), "scene 5, stage 1") << run.out;
    EXPECT_EQ(SceneAt(run.out, 452), "scene 5, stage 1") << run.out;
    EXPECT_EQ(SceneAt(run.out, 457), "scene 4, stage 1") << run.out;
    EXPECT_EQ(SceneAt(run.out, 462), "scene 5, stage 1") << run.out;
    EXPECT_EQ(SceneAt(run.out, 467), "scene 4, stage 1") << run.out;
    EXPECT_NE(Snap(452), Snap(449));
    EXPECT_EQ(Snap(462), Snap(449));  // every visit opens on the cover
}

// The twelfth stage's proof script clears it and stands on the stage-clear
// screen; A there leads to the ending, and A or Esc leaves it for the menu.
TEST_F(ScreensRunTest, AClearedTwelfthStageLeadsToTheEnding) {
    const std::string proof = ReadWholeFile(fs::path(KELVARA_SOURCE_DIR) / "tests" / "stages" / "stage12.txt");
    ASSERT_FALSE(proof.empty());
    std::smatch frames;
    ASSERT_TRUE(std::regex_search(proof, frames, std::regex("--frames (\\d+)")));
    const int standing = std::stoi(frames[1]);  // on the stage-clear screen
    for (const char* leave : {"z", "esc"}) {
        const int press = standing + 5, ending = press + 5, left = press + 40;
        const std::string script = proof + std::to_string(press) + " z\n" + std::to_string(press + 1) + " none\n" +
                                   std::to_string(left) + " " + leave + "\n" + std::to_string(left + 1) + " none\n";
        const std::string snaps = std::to_string(standing) + "," + std::to_string(ending) + "," +
                                  std::to_string(left - 1) + "," + std::to_string(left + 4);
        RunResult run = Run(script, "--stage 12 --frames " + std::to_string(left + 8) + " --snap " + snaps);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(SceneAt(run.out, standing), "scene 10, stage 12") << leave << "\n" << run.out;
        EXPECT_EQ(SceneAt(run.out, ending), "scene 12, stage 13") << leave << "\n" << run.out;
        EXPECT_EQ(SceneAt(run.out, left - 1), "scene 12, stage 13") << leave << "\n" << run.out;
        EXPECT_EQ(SceneAt(run.out, left + 4), "scene 4, stage 13") << leave << "\n" << run.out;
    }
}

}  // namespace
