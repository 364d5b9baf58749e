// stage-maker: makes the twelve stages' data files from their drawn sources,
// and the proof scripts that play each stage, and the whole game, through.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "autopilot.h"
#include "stage_source.h"

namespace fs = std::filesystem;

namespace {

// The help text: printed to standard output for --help or -h, and to standard error, with exit
// code 2, when the command is not data, proofs or all.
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

// Reads stage01.txt to stage12.txt in order, so `stages[n - 1]` is stage n for every later lookup.
// The first source that cannot be read, or that names a number other than its file's, stops the
// read with a message and false, leaving `stages` partly filled.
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
        // Without this, a source saved under the wrong file name would be written out, and proved,
        // as the wrong stage.
        if (s.number != n) {
            std::fprintf(stderr, "%s: says it is stage %d\n", name, s.number);
            return false;
        }
        stages.push_back(std::move(s));
    }
    return true;
}

// Checks the rules of the wanted stages, and also the rules across all twelve when no stage was
// named. It then writes every wanted stage's files through one batch. Returns 1 on any rule or
// write fault, with nothing renamed in; otherwise it prints a line of figures per stage and
// returns 0.
int MakeData(const fs::path& root, const std::vector<StageSource>& stages, const std::vector<int>& which) {
    // An empty list names no stage, which means every stage, so `wanted` is then true for all
    // twelve.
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
    // The rules across the game need all twelve stages, so they are checked only when none were
    // named.
    if (which.empty()) report(CheckGameRules(stages));
    // Every rule fault has been printed before this return, so one run lists them all rather than
    // stopping at the first.
    if (faults) return 1;
    // Every file of the run is written before any is renamed in: a fault in
    // the last leaves the first stage's files as they were too.
    FileBatch batch;
    std::string error;
    for (const StageSource& s : stages) {
        // Writing stops at the first stage whose files cannot be written; a non-empty `error` is
        // what the next check takes as that stop.
        if (wanted(s.number) && !WriteStageFiles(s, (root / "data").string(), batch, error)) break;
    }
    // A write fault and a failed commit both end with the batch discarded. CommitBatch has already
    // discarded on its own failure, so the second discard finds an empty list.
    if (!error.empty() || !CommitBatch(batch, error)) {
        DiscardBatch(batch);
        std::fprintf(stderr, "data: %s; no file written\n", error.c_str());
        return 1;
    }
    int written = 0;
    for (const StageSource& s : stages) {
        if (!wanted(s.number)) continue;
        std::printf("stage %02d: %d enemies, %d open cells, %zu wrong moves\n", s.number,
                    static_cast<int>(std::count_if(s.objects.begin(), s.objects.end(),
                                                   [](const SourceObject& o) { return IsEnemyKeyword(o.keyword); })),
                    OpenCells(s), s.wrongMoves.size());
        ++written;
    }
    std::printf("data: %d stages written\n", written);
    return 0;
}

// Stage 0 is the whole game's script; any other stage gets two digits, so 7 gives stage07.txt.
std::string ScriptName(int stage) {
    char name[32];
    if (stage == 0) return "whole-game.txt";
    std::snprintf(name, sizeof name, "stage%02d.txt", stage);
    return name;
}

// Stage 3's wrong move NAME gives stage03-NAME.txt; the move's name goes into the file name as it
// is.
std::string WrongMoveName(int stage, const WrongMove& move) {
    char name[32];
    std::snprintf(name, sizeof name, "stage%02d-", stage);
    return name + move.name + ".txt";
}

// `Seconds` turns frames into seconds at this rate: the 180 caption frames are 2.88 s.
constexpr double FRAME_SECONDS = 0.016;  // the game paces itself to one frame every 16 ms
// A proof whose play lasts this many frames or fewer cleared while the caption was still showing.
constexpr int CAPTION_FRAMES = 180;

double Seconds(int frames) { return frames * FRAME_SECONDS; }

// What a stage's proof must show: long enough for its place in the game,
// never quiet for long, paced for a person, and close to danger from the
// chaser's stage on.
std::vector<std::string> CheckFigures(int stage, const StageFigures& f) {
    std::vector<std::string> faults;
    // Stage 12 needs 150 s, stages 9 to 11 need 90 s, stage 1 needs 20 s, and the rest have no
    // least time. For example, stage 10 cleared in 5000 frames is 80 s, which falls short of 90.
    const double least = stage == 12 ? 150 : stage >= 9 ? 90 : stage == 1 ? 20 : 0;
    char text[160];
    if (Seconds(f.Frames()) < least) {
        std::snprintf(text, sizeof text, "%.1f s of play, at least %.0f s wanted", Seconds(f.Frames()), least);
        faults.push_back(text);
    }
    if (f.Frames() <= CAPTION_FRAMES) faults.push_back("cleared during the caption");
    // 10 s is 625 frames, so a quiet stretch of 626 frames or more is a fault.
    if (Seconds(f.longestQuiet) > 10) {
        std::snprintf(text, sizeof text, "%.1f s without a pick-up, defeat, door, warp, arrow ride or threat",
                      Seconds(f.longestQuiet));
        faults.push_back(text);
    }
    // From stage 6 on, a proof must pass near an enemy it cannot beat at least three times.
    if (stage >= 6 && f.threats < 3)
        faults.push_back("passes near an enemy it cannot beat " + std::to_string(f.threats) + " times, 3 wanted");
    // Two changes of the direction keys fewer than 4 frames apart count as too fast for a person.
    if (f.closestKeyChange < 4)
        faults.push_back("direction keys changed " + std::to_string(f.closestKeyChange) + " frames apart");
    return faults;
}

// How a proof's process ends: passed, with its script beside its place in
// tests/stages/; failed, with its script (if any) beside its place in
// /tmp/stage-maker-failed/; or with its script not written.
enum ProofEnd { PROOF_PASSED = 0, PROOF_FAILED = 1, PROOF_UNWRITTEN = 3 };

// A `wrong` of -1 means the stage's own proof, which has no wrong move. Otherwise it indexes the
// stage's wrong moves, which needs a stage from 1 to 12, since stage n is `stages[n - 1]`.
const WrongMove* WrongMoveOf(const std::vector<StageSource>& stages, int stage, int wrong) {
    return wrong >= 0 ? &stages[stage - 1].wrongMoves[wrong] : nullptr;
}

std::string ProofName(const std::vector<StageSource>& stages, int stage, int wrong) {
    const WrongMove* move = WrongMoveOf(stages, stage, wrong);
    return move ? WrongMoveName(stage, *move) : ScriptName(stage);
}

// Passed scripts go under tests/stages, and passed wrong moves go in its wrong-moves folder. Every
// failed script lies flat in /tmp/stage-maker-failed, so a failed stage 4 wrong move NAME lands at
// /tmp/stage-maker-failed/stage04-NAME.txt.
fs::path ScriptPlace(const fs::path& root, const std::vector<StageSource>& stages, int stage, int wrong,
                     bool passed) {
    fs::path out = passed ? root / "tests" / "stages" : fs::path("/tmp/stage-maker-failed");
    if (passed && wrong >= 0) out /= "wrong-moves";
    return out / ProofName(stages, stage, wrong);
}

// One proof, or one wrong move, in a process of its own so that every run
// starts the game afresh. Writes its script into the run's `batch`, for the
// parent to rename in, and the stage's play time in frames to `figures`.
int ProveOne(const fs::path& root, const std::vector<StageSource>& stages, int stage, int wrong, bool verbose,
             const fs::path& figures, const FileBatch& batch) {
    const WrongMove* move = WrongMoveOf(stages, stage, wrong);
    const std::string name = ProofName(stages, stage, wrong);
    // A wrong move that expects a loss at a marker must find that marker in its stage before any
    // play is spent on it.
    if (move && move->enemy && !stages[stage - 1].Find(move->enemy)) {
        std::fprintf(stderr, "%s: FAILED: it expects a loss at %c, which is no marker of the stage\n", name.c_str(),
                     move->enemy);
        return PROOF_FAILED;
    }
    // With no wrong move, the stage is played by its plan; with one, it is played as that wrong
    // move.
    ProofResult r = PlayThrough(root.string(), stages, stage, verbose, move);
    std::string head;
    if (move) {
        // The expect line is "clear", or "lost " followed by the expected loss. An unbeatable loss
        // adds the marked enemy's keyword, and a stranded loss adds the marked cell as column,row.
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
    // Figures are judged only for a stage's own proof that cleared, never for a wrong move or the
    // whole game.
    if (r.cleared && stage > 0 && !move) faults = CheckFigures(stage, r.figures);
    const bool good = r.cleared && faults.empty();
    // The place follows `good`, so a proof that cleared but fell short of its figures still has
    // its script sent to /tmp.
    const fs::path place = ScriptPlace(root, stages, stage, wrong, good);
    std::error_code fault;
    // A folder that cannot be made is not reported here; it shows as WriteIntoBatch's failure just
    // below.
    fs::create_directories(place.parent_path(), fault);
    // A copy, because the child's list of places is lost at its exit. The parent finds the
    // temporary again by name, and the suffix was made from the parent's pid before the fork.
    FileBatch mine = batch;
    std::string error;
    // The script is written even when the play failed, so a failed run can be replayed from it.
    if (!WriteIntoBatch(mine, place.string(), head + r.script, error)) {
        std::fprintf(stderr, "%s: FAILED: its script cannot be written: %s\n", name.c_str(), error.c_str());
        return PROOF_UNWRITTEN;
    }
    if (!r.cleared) {
        std::fprintf(stderr, "%s: FAILED: %s (script in %s)\n", name.c_str(), r.failure.c_str(), place.c_str());
        return PROOF_FAILED;
    }
    if (move) {
        std::printf("%s: %s in %d frames\n", name.c_str(), move->expect == "clear" ? "cleared" : "lost as meant",
                    r.frames);
        return PROOF_PASSED;
    }
    if (stage == 0) {
        std::printf("%s: in the ending at frame %d\n", name.c_str(), r.endingFrame);
        return PROOF_PASSED;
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
        std::fprintf(stderr, "%s: FAILED: %s (script in %s)\n", name.c_str(), f.c_str(), place.c_str());
    // The play time in frames goes to a file named by the stage number, which CheckCurve reads. It
    // is written straight to its place, outside the batch, and also for a cleared stage whose
    // figures fell short.
    if (!WriteWholeFile((figures / std::to_string(stage)).string(), std::to_string(r.figures.Frames()) + "\n", error)) {
        std::fprintf(stderr, "%s: FAILED: its figures cannot be written: %s\n", name.c_str(), error.c_str());
        return PROOF_UNWRITTEN;
    }
    return good ? PROOF_PASSED : PROOF_FAILED;
}

// The curve of the twelve together: each area longer on average than the one
// before, and the whole an evening's game.
int CheckCurve(const fs::path& figures) {
    // Each area holds four stages, so each stage adds a quarter of its seconds to its area's
    // average. Stages of 30, 40, 50 and 60 s give an average of 45 s.
    double area[3] = {}, total = 0;
    for (int n = 1; n <= 12; ++n) {
        int frames = 0;
        // A figures file that cannot be read leaves `frames` at 0, so that stage counts as no
        // time.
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
    // The twelve together must take at least 12 minutes, that is 720 s.
    if (total < 12 * 60) {
        std::fprintf(stderr, "proofs: the twelve stages take %.1f min, at least 12 wanted\n", total / 60);
        ++faults;
    }
    return faults;
}

// Runs every job in a forked child, at most four at a time. Each child leaves its script as a
// temporary. The parent then keeps or drops that temporary by how the child ended, and renames all
// kept scripts in together. Returns 1 if any job failed, if any script could not be written, or if
// the curve of the twelve falls short.
int MakeProofs(const fs::path& root, const std::vector<StageSource>& stages, std::vector<int> which, bool verbose) {
    if (which.empty())
        for (int n = 1; n <= 12; ++n) which.push_back(n);
    // Only a run over all twelve plays the whole game and checks the curve.
    const bool everything = which.size() == 12;
    // Every proof, then every wrong move of the stages asked for; a stage's
    // old wrong-move scripts go when the new ones come in, so none outlives
    // its source.
    std::vector<std::pair<int, int>> jobs;
    std::vector<fs::path> stale;
    // Jobs run in this order: the stages' proofs first, then the whole game, then every wrong
    // move.
    for (int n : which) jobs.push_back({n, -1});
    if (everything) jobs.push_back({0, -1});
    for (int n : which) {
        // Stage 0 has no wrong moves of its own, so naming it alone plays just the whole game.
        if (n < 1 || n > 12) continue;
        std::error_code fault;
        // A wrong-moves folder that is not there yet fills `fault` and yields no entries.
        for (const auto& entry : fs::directory_iterator(root / "tests" / "stages" / "wrong-moves", fault)) {
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "stage%02d-", n);
            const std::string file = entry.path().filename().string();
            if (file.rfind(prefix, 0) == 0 && entry.path().extension() == ".txt") stale.push_back(entry.path());
        }
        for (size_t w = 0; w < stages[n - 1].wrongMoves.size(); ++w) jobs.push_back({n, static_cast<int>(w)});
    }
    // The pid in the name keeps two runs at the same time from reading each other's figures.
    const fs::path figures = fs::temp_directory_path() / ("stage-maker-figures-" + std::to_string(getpid()));
    std::error_code fault;
    fs::create_directories(figures, fault);
    if (fault) {
        std::fprintf(stderr, "proofs: %s: %s\n", figures.c_str(), fault.message().c_str());
        return 1;
    }
    // Text still in the buffer at a fork would be printed again by every child.
    std::fflush(stdout);
    FileBatch batch;
    std::map<pid_t, size_t> runningJobs;
    int failed = 0;
    bool unwritten = false, stopped = false;
    size_t next = 0;
    const size_t parallel = 4;
    // Once `stopped` is set, no new child starts, but the loop still waits out every one that is
    // running.
    while ((next < jobs.size() && !stopped) || !runningJobs.empty()) {
        while (runningJobs.size() < parallel && next < jobs.size() && !stopped) {
            pid_t child = fork();
            if (child == 0) {
                // `_exit` ends the child without the parent's exit handlers; the flush before it
                // is what gets the child's output out.
                int code = ProveOne(root, stages, jobs[next].first, jobs[next].second, verbose, figures, batch);
                std::fflush(nullptr);
                _exit(code);
            }
            if (child < 0) {
                std::fprintf(stderr, "proofs: cannot start a proof: %s\n", std::strerror(errno));
                stopped = true;
                break;
            }
            runningJobs[child] = next++;
        }
        int status = 0;
        // Waits for any child. A failed wait, or a pid that is not one of the jobs, just goes
        // round again.
        const pid_t child = wait(&status);
        if (child <= 0 || !runningJobs.count(child)) continue;
        const auto [stage, wrong] = jobs[runningJobs[child]];
        runningJobs.erase(child);
        const std::string name = ProofName(stages, stage, wrong);
        const bool exited = WIFEXITED(status), passed = exited && WEXITSTATUS(status) == PROOF_PASSED;
        // A proof that ends any other way says why, whatever it left.
        if (WIFSIGNALED(status))
            std::fprintf(stderr, "%s: FAILED: crashed with signal %d (%s)\n", name.c_str(), WTERMSIG(status),
                         strsignal(WTERMSIG(status)));
        else if (!exited || (!passed && WEXITSTATUS(status) != PROOF_FAILED && WEXITSTATUS(status) != PROOF_UNWRITTEN))
            std::fprintf(stderr, "%s: FAILED: ended with status %d\n", name.c_str(), exited ? WEXITSTATUS(status) : -1);
        // Any script that could not be written sends the whole run down the no-script path below.
        unwritten = unwritten || (exited && WEXITSTATUS(status) == PROOF_UNWRITTEN);
        if (!passed) ++failed;
        // Its script waits beside the place its end names; a crash's is torn.
        const bool scripted = exited && (passed || WEXITSTATUS(status) == PROOF_FAILED);
        // A temporary is kept only where the end points: tests/stages for a pass, /tmp for a
        // failure. So failed scripts are renamed into /tmp by the same commit.
        for (bool inTests : {true, false}) {
            const std::string place = ScriptPlace(root, stages, stage, wrong, inTests).string();
            if (!fs::exists(TemporaryFor(batch, place), fault)) continue;
            if (scripted && inTests == passed) batch.places.push_back(place);
            else std::remove(TemporaryFor(batch, place).c_str());
        }
    }
    std::string error;
    if (unwritten || stopped) {
        DiscardBatch(batch);
        fs::remove_all(figures, fault);
        std::fprintf(stderr, "proofs: no script written\n");
        return 1;
    }
    // Copied first, since CommitBatch empties `places` when it succeeds.
    std::vector<std::string> renamed = batch.places;
    if (!CommitBatch(batch, error)) {
        std::fprintf(stderr, "proofs: %s; no script written\n", error.c_str());
        fs::remove_all(figures, fault);
        return 1;
    }
    // An old wrong-move script is removed unless a new one was renamed onto the same path. That
    // includes a move that failed this time, whose new script went to /tmp instead.
    for (const fs::path& old : stale)
        if (std::find(renamed.begin(), renamed.end(), old.string()) == renamed.end()) fs::remove(old, fault);
    // The curve is checked only when every job passed.
    if (everything && !failed) failed += CheckCurve(figures);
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
            // Stage 0 is the whole game, which only the proofs play.
            int n = -1;
            const auto [end, fault] = std::from_chars(a.data(), a.data() + a.size(), n);
            // The command is already known here, because it came first. Data takes stages 1 to 12,
            // while proofs and all also take 0.
            if (fault != std::errc() || end != a.data() + a.size() || n < (command == "data" ? 1 : 0) || n > 12) {
                std::fprintf(stderr, "stage-maker: \"%s\" is no stage; %s takes stages %d to 12\n", a.c_str(),
                             command.c_str(), command == "data" ? 1 : 0);
                return 2;
            }
            which.push_back(n);
        }
    }
    if (command != "data" && command != "proofs" && command != "all") {
        std::fputs(usage, stderr);
        return 2;
    }
    root = fs::absolute(root);
    std::vector<StageSource> stages;
    if (!ReadAll(root, stages)) return 1;
    // For all, data comes first, and any data fault stops the run before a proof is played.
    if (command != "proofs" && MakeData(root, stages, which) != 0) return 1;
    if (command == "data") return 0;
    return MakeProofs(root, stages, which, verbose);
}
