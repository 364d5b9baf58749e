// The stage maker's own files: a drawn source read line by line, where a
// blank line says nothing and every word and number is read whole with the
// file and line of a fault; and the data files and proof scripts of a run,
// renamed in only when every one of them was written whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/kelvara_run.h"  // ReadWholeFile
#include "support/test_folder.h"
#include "tools/stage-maker/stage_source.h"

namespace {

namespace fs = std::filesystem;

// Every section and every kind of step the checks below break.
const std::string goodStage =
    "stage 3\n"
    "at 1 1\n"
    "map\n"
    "#######\n"
    "#@.e.S#\n"
    "#######\n"
    "end\n"
    "objects\n"
    "S STAIRS\n"
    "@ PLAYER\n"
    "e ENEMY02 left sense=120 fire=0\n"
    "end\n"
    "plan\n"
    "walk e\n"
    "hold left 8\n"
    "until gone e\n"
    "stairs\n"
    "end\n"
    "wrong none\n"
    "expect clear\n"
    "wait 10\n"
    "stairs\n"
    "end\n";

bool ReadText(const std::string& text, StageSource& stage, std::string& error) {
    const fs::path path = fs::current_path() / "source.txt";
    std::ofstream(path) << text;
    return ReadStageSource(path.string(), stage, error);
}

TEST(StageSourceReading, ABlankLineSaysNothingInAnySectionButTheMap) {
    const std::string blank = "  \t \f\n";
    std::string text = goodStage;
    for (const char* after : {"at 1 1\n", "objects\n", "@ PLAYER\n", "plan\n", "wrong none\n", "wait 10\n"})
        text.insert(text.find(after) + std::string(after).size(), blank);
    text += blank;
    StageSource stage;
    std::string error;
    ASSERT_TRUE(ReadText(text, stage, error)) << error;
    EXPECT_EQ(stage.objects.size(), 3u);
    EXPECT_EQ(stage.plan.size(), 4u);
    ASSERT_EQ(stage.wrongMoves.size(), 1u);
    EXPECT_EQ(stage.wrongMoves[0].plan.size(), 2u);
    EXPECT_EQ(stage.wrongMoves[0].expect, "clear");
    EXPECT_EQ(stage.Find('e')->sense, 120);
    // In the map it stays a row of the void: the room below it moves down one.
    std::string map = goodStage;
    map.insert(map.find("#######"), "    \n");
    ASSERT_TRUE(ReadText(map, stage, error)) << error;
    EXPECT_EQ(stage.Find('@')->row, 3);
}

TEST(StageSourceReading, AFaultyWordOrNumberIsNamedWithItsLine) {
    struct Case {
        const char* line;   // in the good stage
        const char* becomes;
        const char* says;
    };
    const Case cases[] = {
        {"walk e", "jump e", "unknown step \"jump\""},
        {"wait 10", "wiat 10", "unknown step \"wiat\""},  // in a wrong move
        {"walk e", "walk", "a step walk is walk MARKER"},
        {"walk e", "walk z", "no marker \"z\" among the objects"},
        {"walk e", "walk ee", "no marker \"ee\" among the objects"},
        {"until gone e", "until gone", "a step until is until seal or until gone MARKER"},
        {"hold left 8", "hold sideways 8", "\"sideways\" is not up, down, left or right"},
        {"hold left 8", "hold left 8x", "\"8x\" is not a count of frames from 1 to 3000"},
        {"wait 10", "wait 0", "\"0\" is not a count of frames"},
        {"wait 10", "wait -5", "\"-5\" is not a count of frames"},
        {"wait 10", "wait 3001", "\"3001\" is not a count of frames"},
        {"wait 10", "wait 99999999999", "\"99999999999\" is not a count of frames"},
        {"at 1 1", "at 2147483647 2147483647", "at takes the column and the row of the map's corner, each 0 to 63"},
        {"at 1 1", "at 64 1", "at takes the column"},
        {"at 1 1", "at -1 1", "at takes the column"},
        {"at 1 1", "at 1", "at takes the column"},
        {"at 1 1", "at 1 1x", "at takes the column"},
        {"stage 3", "stage 3x", "stage takes its number, 1 to 12"},
        {"stage 3", "stage 13", "stage takes its number"},
        {"stage 3", "stage", "stage takes its number"},
        {"e ENEMY02 left sense=120 fire=0", "e ENEMY02 left sense=-1 fire=0",
         "sense= takes pixels from 0 to 2147483647, not \"-1\""},
        {"e ENEMY02 left sense=120 fire=0", "e ENEMY02 left sense=120 fire=-5", "fire= takes pixels"},
        {"e ENEMY02 left sense=120 fire=0", "e ENEMY02 left sense=12a fire=0", "sense= takes pixels"},
        {"e ENEMY02 left sense=120 fire=0", "e ENEMY02 left sense=2147483648 fire=0", "sense= takes pixels"},
        {"plan", "plan now", "plan stands alone on its line"},
        {"wrong none", "wrong none twice", "a wrong move is named in one word"},
        {"wait 10", "expect clear", "wrong move none expects twice"},
    };
    for (const Case& c : cases) {
        std::string text = goodStage;
        const size_t at = text.find(std::string(c.line) + "\n");
        ASSERT_NE(at, std::string::npos) << c.line;
        text.replace(at, std::string(c.line).size(), c.becomes);
        const int line = static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
        StageSource stage;
        std::string error;
        EXPECT_FALSE(ReadText(text, stage, error)) << c.becomes;
        EXPECT_NE(error.find("source.txt:" + std::to_string(line) + ": " + c.says), std::string::npos)
            << c.becomes << " said: " << error;
    }
}

// What a run of the stage maker said, and how it ended.
struct MakerRun {
    int status = -1;  // the exit code; -1 when it did not exit
    std::string said;  // its output and errors together
};

// A tree of the repository's own: the twelve sources, and either data files
// that hold "old" or the shipped game for the proofs to play.
struct MakerTree {
    TestFolder folder{"stage-maker-files"};
    fs::path root = folder.Path();
    std::vector<std::string> old = {"data/map/MapData01.txt",       "data/map/JMapData01.txt",
                                    "data/object/ObjectData01.txt", "data/map/MapData09.txt",
                                    "data/map/JMapData09.txt",      "data/object/ObjectData09.txt"};

    explicit MakerTree(bool shippedGame = false) {
        fs::create_directories(root / "tools" / "stage-maker");
        fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "tools" / "stage-maker" / "stages",
                                     root / "tools" / "stage-maker" / "stages");
        if (shippedGame) {
            folder.LinkShippedGame();
            return;
        }
        fs::create_directories(root / "data" / "map");
        fs::create_directories(root / "data" / "object");
        for (const std::string& file : old) std::ofstream(root / file) << "old\n";
    }

    // The names under `folder`, sorted.
    std::vector<std::string> Files(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root / folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // The stage maker on this tree, in a child whose files may grow to
    // `sizeLimit` bytes (0: no limit) with SIGXFSZ ignored, as on a full
    // disk. What it says comes through a pipe, which the limit does not cut.
    MakerRun Run(const std::vector<std::string>& words, rlim_t sizeLimit = 0) const {
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return {};
        const pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            dup2(pipeEnds[1], 1);
            dup2(pipeEnds[1], 2);
            signal(SIGXFSZ, SIG_IGN);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            const rlimit limit{sizeLimit, sizeLimit};
            if (sizeLimit && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(120);
            std::vector<std::string> args = {STAGE_MAKER, "--root", root.string()};
            args.insert(args.end(), words.begin(), words.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(STAGE_MAKER, argv.data());
            _exit(121);
        }
        close(pipeEnds[1]);
        MakerRun run;
        char buffer[4096];
        for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.said.append(buffer, n);
        close(pipeEnds[0]);
        int status = 0;
        if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
        return run;
    }
};

TEST(StageMakerFiles, DataFilesAreRenamedInOnlyWhenTheRunWroteThemAll) {
    // Stage 1's files come first and would fit; stage 9's object file is the
    // one that fails, a folder in its place or beyond a size limit between the
    // maps' 4,160 bytes and its own.
    struct Case {
        const char* what;
        bool folderInPlace;
        rlim_t sizeLimit;
        const char* says;
    };
    const Case cases[] = {
        {"a folder in the place of a file", true, 0, "data/object/ObjectData09.txt: Is a directory; no file written"},
        {"a full disk", false, 4160, "data/object/ObjectData09.txt: File too large; no file written"},
    };
    for (const Case& c : cases) {
        MakerTree tree;
        if (c.folderInPlace) {
            fs::remove(tree.root / "data/object/ObjectData09.txt");
            fs::create_directory(tree.root / "data/object/ObjectData09.txt");
        }
        const std::vector<std::string> maps = tree.Files("data/map"), objects = tree.Files("data/object");
        const MakerRun r = tree.Run({"data", "1", "9"}, c.sizeLimit);
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.said.find(c.says), std::string::npos) << c.what << " said: " << r.said;
        EXPECT_EQ(r.said.find("stages written"), std::string::npos) << c.what;
        for (const std::string& file : tree.old)
            if (fs::is_regular_file(tree.root / file)) {
                EXPECT_TRUE(ReadWholeFile(tree.root / file) == "old\n") << file << " was replaced: " << c.what;
            }
        // No temporary is left beside them.
        EXPECT_EQ(tree.Files("data/map"), maps) << c.what;
        EXPECT_EQ(tree.Files("data/object"), objects) << c.what;
    }
    // With room for them, the same run writes both stages as shipped.
    MakerTree tree;
    const MakerRun r = tree.Run({"data", "1", "9"});
    EXPECT_EQ(r.status, 0) << r.said;
    EXPECT_NE(r.said.find("data: 2 stages written"), std::string::npos) << r.said;
    for (const std::string& file : tree.old)
        EXPECT_TRUE(ReadWholeFile(tree.root / file) == ReadWholeFile(fs::path(KELVARA_SOURCE_DIR) / file))
            << file << " is not as shipped";
}

TEST(StageMakerFiles, ProofScriptsAreRenamedInOnlyWhenTheRunWroteThemAll) {
    // Stage 2's proof and its one wrong move, whose old script stays when
    // the proof's script cannot be written: a folder in its place, or a
    // size limit below the scripts' few hundred bytes.
    const std::string wrongMove = "tests/stages/wrong-moves/stage02-door-before-key.txt";
    for (const bool folderInPlace : {true, false}) {
        MakerTree tree(true);
        fs::create_directories(tree.root / "tests/stages/wrong-moves");
        std::ofstream(tree.root / wrongMove) << "old\n";
        if (folderInPlace) fs::create_directory(tree.root / "tests/stages/stage02.txt");
        const MakerRun r = tree.Run({"proofs", "2"}, folderInPlace ? 0 : 100);
        EXPECT_EQ(r.status, 1) << r.said;
        EXPECT_NE(r.said.find(folderInPlace ? "tests/stages/stage02.txt: Is a directory; no script written"
                                            : "stage02.txt: FAILED: its script cannot be written: "),
                  std::string::npos)
            << r.said;
        if (!folderInPlace) {
            EXPECT_NE(r.said.find("stage02.txt: File too large"), std::string::npos) << r.said;
        }
        EXPECT_EQ(ReadWholeFile(tree.root / wrongMove), "old\n");
        EXPECT_EQ(tree.Files("tests/stages/wrong-moves"), std::vector<std::string>{"stage02-door-before-key.txt"});
        const std::vector<std::string> left = folderInPlace ? std::vector<std::string>{"stage02.txt", "wrong-moves"}
                                                            : std::vector<std::string>{"wrong-moves"};
        EXPECT_EQ(tree.Files("tests/stages"), left);
    }
}

}  // namespace
