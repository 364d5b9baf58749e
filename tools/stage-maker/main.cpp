// stage-maker: makes the twelve stages' data files from their drawn sources,
// and the proof scripts that play each stage, and the whole game, through.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "autopilot.h"
#include "stage_source.h"

namespace fs = std::filesystem;

namespace {

const char* const usage =
    "usage: stage-maker [--root DIR] [--verbose] data|proofs|all [STAGE...]\n"
    "\n"
    "  data     reads DIR/tools/stage-maker/stages/stageNN.txt, checks the design\n"
    "           rules and writes DIR/data/map/MapDataNN.txt, JMapDataNN.txt and\n"
    "           DIR/data/object/ObjectDataNN.txt\n"
    "  proofs   plays each stage by its plan with the game itself, headless, as\n"
    "           kelvara-run --stage N runs it, and writes the keys it held to\n"
    "           DIR/tests/stages/stageNN.txt; with no STAGE given also the whole\n"
    "           game from the title menu into the ending, tests/stages/whole-game.txt\n"
    "           (STAGE 0 names the whole game alone); a failed run writes its\n"
    "           script to /tmp/stage-maker-failed/ and says where it went wrong\n"
    "  all      data, then proofs\n"
    "\n"
    "  --root DIR  the repository's root, the game's run-time folder (default .)\n"
    "  --verbose   report every plan step as it is done\n"
    "\n"
    "Remake everything after changing a stage or a rule of play:\n"
    "  build-test/tools/stage-maker/stage-maker all\n";

bool ReadAll(const fs::path& root, std::vector<StageSource>& stages) {
    stages.clear();
    for (int n = 1; n <= 12; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "stage%02d.txt", n);
        StageSource s;
        std::string error;
        if (!ReadStageSource((root / "tools" / "stage-maker" / "stages" / name).string(), s, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        if (s.number != n) {
            std::fprintf(stderr, "%s: says it is stage %d\n", name, s.number);
            return false;
        }
        stages.push_back(std::move(s));
    }
    return true;
}

int MakeData(const fs::path& root, const std::vector<StageSource>& stages) {
    int faults = 0;
    for (const StageSource& s : stages)
        for (const std::string& f : CheckStageRules(s)) {
            std::fprintf(stderr, "%s\n", f.c_str());
            ++faults;
        }
    if (faults) return 1;
    for (const StageSource& s : stages) {
        std::string error;
        if (!WriteStageFiles(s, (root / "data").string(), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    std::printf("data: twelve stages written\n");
    return 0;
}

std::string ScriptName(int stage) {
    char name[32];
    if (stage == 0) return "whole-game.txt";
    std::snprintf(name, sizeof name, "stage%02d.txt", stage);
    return name;
}

// One proof, in a process of its own so that every run starts the game afresh.
int ProveOne(const fs::path& root, const std::vector<StageSource>& stages, int stage, bool verbose) {
    ProofResult r = PlayThrough(root.string(), stages, stage, verbose);
    std::string head;
    if (stage == 0) {
        head =
            "# The whole game played through by the autopilot (tools/stage-maker): run\n"
            "# from the repository root with\n"
            "#   kelvara-run --dir . --script tests/stages/whole-game.txt --frames " +
            std::to_string(r.frames) +
            "\n# it plays the opening, starts from the title menu, clears all twelve\n"
            "# stages, is in the ending (scene 12) at frame " +
            std::to_string(r.endingFrame) + " and presses nothing more.\n";
    } else {
        head = "# Stage " + std::to_string(stage) +
               " played through by the autopilot (tools/stage-maker): run from\n"
               "# the repository root with\n"
               "#   kelvara-run --dir . --stage " +
               std::to_string(stage) + " --script tests/stages/" + ScriptName(stage) + " --frames " +
               std::to_string(r.frames) +
               "\n# it plays the opening, starts from the title menu, clears the stage and\n"
               "# ends on the stage-clear screen (scene 10).\n";
    }
    fs::path out = r.cleared ? root / "tests" / "stages" : fs::path("/tmp/stage-maker-failed");
    std::error_code fault;
    fs::create_directories(out, fault);
    std::ofstream(out / ScriptName(stage), std::ios::binary) << head << r.script;
    if (!r.cleared) {
        std::fprintf(stderr, "%s: FAILED: %s (script in %s)\n", ScriptName(stage).c_str(), r.failure.c_str(),
                     (out / ScriptName(stage)).c_str());
        return 1;
    }
    std::printf("%s: cleared in %d frames\n", ScriptName(stage).c_str(), r.frames);
    return 0;
}

int MakeProofs(const fs::path& root, const std::vector<StageSource>& stages, std::vector<int> which, bool verbose) {
    if (which.empty())
        for (int n = 1; n <= 12; ++n) which.push_back(n);
    if (which.size() == 12) which.push_back(0);
    std::fflush(stdout);
    int failed = 0;
    size_t next = 0;
    int running = 0;
    const int parallel = 4;
    while (next < which.size() || running > 0) {
        while (running < parallel && next < which.size()) {
            pid_t child = fork();
            if (child == 0) {
                int code = ProveOne(root, stages, which[next], verbose);
                std::fflush(nullptr);
                _exit(code);
            }
            if (child < 0) return 1;
            ++running;
            ++next;
        }
        int status = 0;
        if (wait(&status) > 0) {
            --running;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
        }
    }
    if (failed) std::fprintf(stderr, "proofs: %d failed\n", failed);
    return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root = ".";
    std::string command;
    std::vector<int> which;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(usage, stdout);
            return 0;
        } else if (a == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (a == "--verbose") {
            verbose = true;
        } else if (command.empty()) {
            command = a;
        } else {
            which.push_back(std::atoi(a.c_str()));
        }
    }
    if (command != "data" && command != "proofs" && command != "all") {
        std::fputs(usage, stderr);
        return 2;
    }
    root = fs::absolute(root);
    std::vector<StageSource> stages;
    if (!ReadAll(root, stages)) return 1;
    if (command != "proofs" && MakeData(root, stages) != 0) return 1;
    if (command == "data") return 0;
    return MakeProofs(root, stages, which, verbose);
}
