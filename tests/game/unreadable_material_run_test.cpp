// Every material file unreadable (a folder stands in its place): the game
// plays on without pictures and sounds, the proofs still clear stage 1 and
// reach the ending, and Log.txt names each file and why.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/kelvara_run.h"

namespace {

namespace fs = std::filesystem;

// One run to check: the stage script, the --stage value ("" runs the whole game), the text
// expected right after "frame=N " at the last frame, and the tunes the log must report as
// unplayable.
struct Proof {
    const char* script;
    const char* stage;  // the --stage option, or ""
    const char* standsIn;
    std::vector<const char*> tunes;  // every tune the run starts
};

void PrintTo(const Proof& proof, std::ostream* out) { *out << proof.script; }

// SetUp links the real data folder but rebuilds the material tree with an empty directory at each
// regular file's relative path, so every load meets a folder where a file should be.
class UnreadableMaterialTest : public ::testing::TestWithParam<Proof> {
protected:
    fs::path root;
    std::vector<std::string> loaded;  // every picture, sound effect and voice, as "material/..."

    void SetUp() override {
        // The folder is named by process id alone, so remove_all first clears anything a previous
        // run left under that name.
        root = fs::temp_directory_path() / ("kelvara-unreadable-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "game");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "data", root / "game" / "data");
        const fs::path material = fs::path(KELVARA_SOURCE_DIR) / "material";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(material)) {
            if (!entry.is_regular_file()) continue;
            const fs::path relative = fs::relative(entry.path(), KELVARA_SOURCE_DIR);
            fs::create_directories(root / "game" / relative);
            // Files in a BGM folder are kept out of the exact count below; the proof's tunes list
            // covers them and needs only one log line each.
            if (relative.parent_path().filename() != "BGM") loaded.push_back(relative.string());
        }
        // Without any non-BGM file the per-file loop below would check nothing and pass.
        ASSERT_FALSE(loaded.empty());
    }
    void TearDown() override { fs::remove_all(root); }
};

// The lines of a text naming a file (case aside: the game spells its folders
// "material" and "Material").
int LinesNaming(const std::string& log, const std::string& name, const std::string& why) {
    // Only the name is matched without case: "./material/BGM/area1.mp3" matches a line saying
    // "./Material/BGM/area1.mp3", while the reason must match exactly.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    std::istringstream lines(log);
    int count = 0;
    for (std::string line; std::getline(lines, line);) {
        std::string seen = line;
        std::transform(seen.begin(), seen.end(), seen.begin(), ::tolower);
        if (seen.find(lower) != std::string::npos && line.find(why) != std::string::npos) ++count;
    }
    return count;
}

TEST_P(UnreadableMaterialTest, PlayGoesOnAndTheLogNamesEveryFile) {
    const Proof& proof = GetParam();
    const std::string script = ReadWholeFile(fs::path(KELVARA_SOURCE_DIR) / "tests" / "stages" / proof.script);
    std::smatch frames;
    ASSERT_TRUE(std::regex_search(script, frames, std::regex("--frames (\\d+)")));
    const std::string last = frames[1];
    std::string options = "--frames " + last + " --snap " + last + " --out '" + (root / "snaps").string() + "'";
    // Only the last frame is snapped, so the output holds a single "frame=" head line to search.
    if (*proof.stage) options += std::string(" --stage ") + proof.stage;

    const RunResult run = RunKelvaraRun(root / "game", script, options, root);
    ASSERT_EQ(run.status, 0) << run.err;
    // For stage 1 this looks for "frame=N scene=10 stage=1", the stage-clear screen the proof
    // reaches with no pictures or sounds.
    EXPECT_NE(run.out.find("frame=" + last + " " + proof.standsIn), std::string::npos) << run.out;

    const std::string log = ReadWholeFile(root / "game" / "Log.txt");
    for (const std::string& file : loaded) {
        // The list holds paths like "material/..."; the "./" prefix matches the log's spelling,
        // and exactly one line each catches a file reported twice or not at all.
        EXPECT_EQ(LinesNaming(log, "./" + file, "could not be loaded (it is a folder, not a file)"), 1) << file << "\n"
                                                                                                        << log;
    }
    for (const char* tune : proof.tunes)
        EXPECT_GE(LinesNaming(log, tune, "could not be played (it is a folder, not a file)"), 1) << tune << "\n" << log;
}

INSTANTIATE_TEST_SUITE_P(Proofs, UnreadableMaterialTest,
                         ::testing::Values(Proof{"stage01.txt", "1", "scene=10 stage=1", {"./Material/BGM/area1.mp3"}},
                                           Proof{"whole-game.txt",
                                                 "",
                                                 "scene=12 stage=13",
                                                 {"./Material/BGM/area1.mp3", "./Material/BGM/area2.mp3",
                                                  "./Material/BGM/area3.mp3", "./Material/BGM/ending.mp3"}}),
                         [](const ::testing::TestParamInfo<Proof>& info) { return ScriptTestName(info.param.script); });

}  // namespace
