// stage-maker: makes the twelve stages' data files from their drawn sources,
// and the proof scripts that play each stage, and the whole game, through.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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
    "           DIR/data/object/ObjectDataNN.txt (of the STAGEs given, or of all\n"
    "           twelve with the rules the twelve keep together)\n"
    "  proofs   plays each stage by its plan with the game itself, headless, as\n"
    "           kelvara-run --stage N runs it, and writes the keys it held to\n"
    "           DIR/tests/stages/stageNN.txt; with no STAGE given also the whole\n"
    "           game from the title menu into the ending, tests/stages/whole-game.txt\n"
    "           (STAGE 0 names the whole game alone); a failed run writes its\n"
    "           script to /tmp/stage-maker-failed/ and says where it went wrong.\n"
    "           Each proof prints its figures (play from the stage load to the\n"
    "           stairs, enemies, open cells, enemies it could not beat passed\n"
    "           within 80 px, the longest stretch without a pick-up, defeat,\n"
    "           door, warp, arrow ride or threat, the closest two changes of the\n"
    "           direction keys) and fails when they fall short; every `wrong`\n"
    "           move of the stages is played too and written to\n"
    "           DIR/tests/stages/wrong-moves/stageNN-NAME.txt\n"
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

int MakeData(const fs::path& root, const std::vector<StageSource>& stages, const std::vector<int>& which) {
    auto wanted = [&](int n) { return which.empty() || std::find(which.begin(), which.end(), n) != which.end(); };
    int faults = 0;
    auto report = [&](const std::vector<std::string>& found) {
        for (const std::string& f : found) {
            std::fprintf(stderr, "%s\n", f.c_str());
            ++faults;
        }
    };
    for (const StageSource& s : stages)
        if (wanted(s.number)) report(CheckStageRules(s));
    if (which.empty()) report(CheckGameRules(stages));
    if (faults) return 1;
    int written = 0;
    for (const StageSource& s : stages) {
        if (!wanted(s.number)) continue;
        std::string error;
        if (!WriteStageFiles(s, (root / "data").string(), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("stage %02d: %d enemies, %d open cells, %zu wrong moves\n", s.number,
                    static_cast<int>(std::count_if(s.objects.begin(), s.objects.end(),
                                                   [](const SourceObject& o) { return IsEnemyKeyword(o.keyword); })),
                    OpenCells(s), s.wrongMoves.size());
        ++written;
    }
    std::printf("data: %d stages written\n", written);
    return 0;
}

std::string ScriptName(int stage) {
    char name[32];
    if (stage == 0) return "whole-game.txt";
    std::snprintf(name, sizeof name, "stage%02d.txt", stage);
    return name;
}

std::string WrongMoveName(int stage, const WrongMove& move) {
    char name[32];
    std::snprintf(name, sizeof name, "stage%02d-", stage);
    return name + move.name + ".txt";
}

constexpr double FRAME_SECONDS = 0.016;  // the game paces itself to one frame every 16 ms
constexpr int CAPTION_FRAMES = 180;

double Seconds(int frames) { return frames * FRAME_SECONDS; }

// What a stage's proof must show: long enough for its place in the game,
// never quiet for long, paced for a person, and close to danger from the
// chaser's stage on.
std::vector<std::string> CheckFigures(int stage, const StageFigures& f) {
    std::vector<std::string> faults;
    const double least = stage == 12 ? 150 : stage >= 9 ? 90 : stage == 1 ? 20 : 0;
    char text[160];
    if (Seconds(f.Frames()) < least) {
        std::snprintf(text, sizeof text, "%.1f s of play, at least %.0f s wanted", Seconds(f.Frames()), least);
        faults.push_back(text);
    }
    if (f.Frames() <= CAPTION_FRAMES) faults.push_back("cleared during the caption");
    if (Seconds(f.longestQuiet) > 10) {
        std::snprintf(text, sizeof text, "%.1f s without a pick-up, defeat, door, warp, arrow ride or threat",
                      Seconds(f.longestQuiet));
        faults.push_back(text);
    }
    if (stage >= 6 && f.threats < 3)
        faults.push_back("passes near an enemy it cannot beat " + std::to_string(f.threats) + " times, 3 wanted");
    if (f.closestKeyChange < 4)
        faults.push_back("direction keys changed " + std::to_string(f.closestKeyChange) + " frames apart");
    return faults;
}

// One proof, or one wrong move, in a process of its own so that every run
// starts the game afresh. Writes the stage's play time in frames to `figures`.
int ProveOne(const fs::path& root, const std::vector<StageSource>& stages, int stage, int wrong, bool verbose,
             const fs::path& figures) {
    const WrongMove* move = wrong >= 0 ? &stages[stage - 1].wrongMoves[wrong] : nullptr;
    ProofResult r = PlayThrough(root.string(), stages, stage, verbose, move);
    const std::string name = move ? WrongMoveName(stage, *move) : ScriptName(stage);
    std::string head;
    if (move) {
        std::string expect = move->expect == "clear" ? "clear" : "lost " + move->expect;
        const SourceObject* named = move->enemy ? stages[stage - 1].Find(move->enemy) : nullptr;
        if (move->expect == "unbeatable") expect += " " + named->keyword;
        // Stranded: in the room of this cell, column and row.
        if (move->expect == "stranded") expect += " " + std::to_string(named->col) + "," + std::to_string(named->row);
        head = "# Stage " + std::to_string(stage) + ", the wrong move \"" + move->name +
               "\" played by the autopilot\n# (tools/stage-maker): run from the repository root with\n"
               "#   kelvara-run --dir . --stage " +
               std::to_string(stage) + " --script tests/stages/wrong-moves/" + name + " --frames " +
               std::to_string(r.frames) + " --objects --snap " + std::to_string(r.frames) +
               "\n# and at its last frame it is\n# expect: " + expect + "\n";
    } else if (stage == 0) {
        head =
            "# The whole game played through by the autopilot (tools/stage-maker): run\n"
            "# from the repository root with\n"
            "#   kelvara-run --dir . --script tests/stages/whole-game.txt --frames " +
            std::to_string(r.frames) +
            "\n# it plays the opening, starts from the title menu, clears all twelve\n"
            "# stages" +
            (r.retries ? " (retrying " + std::to_string(r.retries) + " times after a hit)" : std::string()) +
            ", is in the ending (scene 12) at frame " + std::to_string(r.endingFrame) + " and presses nothing more.\n";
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
    std::vector<std::string> faults;
    if (r.cleared && stage > 0 && !move) faults = CheckFigures(stage, r.figures);
    const bool good = r.cleared && faults.empty();
    fs::path out = good ? root / "tests" / "stages" : fs::path("/tmp/stage-maker-failed");
    if (good && move) out /= "wrong-moves";
    std::error_code fault;
    fs::create_directories(out, fault);
    std::ofstream(out / name, std::ios::binary) << head << r.script;
    if (!r.cleared) {
        std::fprintf(stderr, "%s: FAILED: %s (script in %s)\n", name.c_str(), r.failure.c_str(), (out / name).c_str());
        return 1;
    }
    if (move) {
        std::printf("%s: %s in %d frames\n", name.c_str(), move->expect == "clear" ? "cleared" : "lost as meant",
                    r.frames);
        return 0;
    }
    if (stage == 0) {
        std::printf("%s: in the ending at frame %d\n", name.c_str(), r.endingFrame);
        return 0;
    }
    const StageSource& s = stages[stage - 1];
    const int enemies = static_cast<int>(std::count_if(
        s.objects.begin(), s.objects.end(), [](const SourceObject& o) { return IsEnemyKeyword(o.keyword); }));
    std::printf(
        "%s: cleared in %d frames; play %.1f s, %d enemies, %d open cells, %d threats passed, longest quiet %.1f s, "
        "closest key change %d frames\n",
        name.c_str(), r.frames, Seconds(r.figures.Frames()), enemies, OpenCells(s), r.figures.threats,
        Seconds(r.figures.longestQuiet), r.figures.closestKeyChange);
    for (const std::string& f : faults)
        std::fprintf(stderr, "%s: FAILED: %s (script in %s)\n", name.c_str(), f.c_str(), (out / name).c_str());
    std::ofstream(figures / std::to_string(stage)) << r.figures.Frames() << "\n";
    return good ? 0 : 1;
}

// The curve of the twelve together: each area longer on average than the one
// before, and the whole an evening's game.
int CheckCurve(const fs::path& figures) {
    double area[3] = {}, total = 0;
    for (int n = 1; n <= 12; ++n) {
        int frames = 0;
        std::ifstream(figures / std::to_string(n)) >> frames;
        area[n <= 4 ? 0 : n <= 8 ? 1 : 2] += Seconds(frames) / 4;
        total += Seconds(frames);
    }
    std::printf("areas: %.1f s, %.1f s, %.1f s on average; all twelve %.1f min\n", area[0], area[1], area[2],
                total / 60);
    int faults = 0;
    if (!(area[0] < area[1] && area[1] < area[2])) {
        std::fprintf(stderr, "proofs: each area must take longer on average than the one before\n");
        ++faults;
    }
    if (total < 12 * 60) {
        std::fprintf(stderr, "proofs: the twelve stages take %.1f min, at least 12 wanted\n", total / 60);
        ++faults;
    }
    return faults;
}

int MakeProofs(const fs::path& root, const std::vector<StageSource>& stages, std::vector<int> which, bool verbose) {
    if (which.empty())
        for (int n = 1; n <= 12; ++n) which.push_back(n);
    const bool everything = which.size() == 12;
    // Every proof, then every wrong move of the stages asked for; a stage's
    // old wrong-move scripts go first, so none outlives its source.
    std::vector<std::pair<int, int>> jobs;
    for (int n : which) jobs.push_back({n, -1});
    if (everything) jobs.push_back({0, -1});
    for (int n : which) {
        if (n < 1 || n > 12) continue;
        std::error_code fault;
        for (const auto& entry : fs::directory_iterator(root / "tests" / "stages" / "wrong-moves", fault)) {
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "stage%02d-", n);
            if (entry.path().filename().string().rfind(prefix, 0) == 0) fs::remove(entry.path(), fault);
        }
        for (size_t w = 0; w < stages[n - 1].wrongMoves.size(); ++w) jobs.push_back({n, static_cast<int>(w)});
    }
    const fs::path figures = fs::temp_directory_path() / ("stage-maker-figures-" + std::to_string(getpid()));
    fs::create_directories(figures);
    std::fflush(stdout);
    int failed = 0;
    size_t next = 0;
    int running = 0;
    const int parallel = 4;
    while (next < jobs.size() || running > 0) {
        while (running < parallel && next < jobs.size()) {
            pid_t child = fork();
            if (child == 0) {
                int code = ProveOne(root, stages, jobs[next].first, jobs[next].second, verbose, figures);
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
    if (everything && !failed) failed += CheckCurve(figures);
    std::error_code fault;
    fs::remove_all(figures, fault);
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
    if (command != "proofs" && MakeData(root, stages, which) != 0) return 1;
    if (command == "data") return 0;
    return MakeProofs(root, stages, which, verbose);
}
