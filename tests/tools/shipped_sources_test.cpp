// The twelve stages as drawn: each keeps every design rule of the stage
// maker (the dead-end search, the safe arrivals and the shooters' range among
// them), the twelve keep the rules they keep together, and the data files
// the game reads are what the maker writes from the drawings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/stage-maker/stage_source.h"

namespace {

namespace fs = std::filesystem;

const fs::path root = KELVARA_SOURCE_DIR;

StageSource Source(int stage) {
    char name[32];
    std::snprintf(name, sizeof name, "stage%02d.txt", stage);
    StageSource s;
    std::string error;
    EXPECT_TRUE(ReadStageSource((root / "tools" / "stage-maker" / "stages" / name).string(), s, error)) << error;
    return s;
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShippedSourceTest : public ::testing::TestWithParam<int> {};

TEST_P(ShippedSourceTest, KeepsEveryDesignRuleAndMatchesItsData) {
    const StageSource s = Source(GetParam());
    const std::vector<std::string> faults = CheckStageRules(s);
    EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);

    const fs::path scratch = fs::temp_directory_path() / ("kelvara-sources-" + std::to_string(getpid()));
    std::string error;
    ASSERT_TRUE(WriteStageFiles(s, scratch.string(), error)) << error;
    char name[64];
    for (const char* pattern : {"map/MapData%02d.txt", "map/JMapData%02d.txt", "object/ObjectData%02d.txt"}) {
        std::snprintf(name, sizeof name, pattern, GetParam());
        EXPECT_EQ(Contents(scratch / name), Contents(root / "data" / name))
            << name << " is not what the stage maker writes: run stage-maker data " << GetParam();
    }
    fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(Stages, ShippedSourceTest, ::testing::Range(1, 13));

TEST(ShippedSources, TheTwelveKeepTheRulesTheyKeepTogether) {
    std::vector<StageSource> stages;
    for (int n = 1; n <= 12; ++n) stages.push_back(Source(n));
    EXPECT_TRUE(CheckGameRules(stages).empty()) << ::testing::PrintToString(CheckGameRules(stages));
}

}  // namespace
