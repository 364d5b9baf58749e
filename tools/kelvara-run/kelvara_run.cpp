// kelvara-run: plays the real game headless, as fast as the machine allows,
// with the question box answered No, a fixed random seed and the input read
// from a script; snaps chosen frames and reports where the game stood.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame_timing.h"
#include "game/program.h"
#include "game/scene_table.h"
#include "input_script.h"
#include "platform/kit.h"
#include "platform/kit_control.h"
#include "screens/title_menu.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "stage/game_object.h"
#include "stage/stage_files.h"

namespace {

const char* const usage =
    "usage: kelvara-run --dir DIR --script FILE --frames N [--snap F1,F2,...] [--out OUTDIR] [--seed S]\n"
    "                   [--objects] [--stage N] [--timing]\n"
    "\n"
    "Runs Kelvara headless on the virtual clock with the start-up question\n"
    "answered No and the input read from FILE.\n"
    "\n"
    "  --dir DIR      the run-time folder (data/ and material/ under it); the\n"
    "                 game runs with DIR as its working directory\n"
    "  --script FILE  one line per change, \"<frame> <keys>\": from presented\n"
    "                 frame <frame> on exactly these are held; keys are\n"
    "                 up down left right z x esc f12 kp8 kp2 kp4 kp6\n"
    "                 pad-up pad-down pad-left pad-right pad-1 pad-2, or none;\n"
    "                 lines starting with # are comments\n"
    "  --frames N     stop after N presented frames (or when the game ends)\n"
    "  --snap LIST    frames to write as OUTDIR/frame-F.png, each reported as\n"
    "                 \"frame=F scene=S stage=T[ player=X,Y state=K]\"\n"
    "  --out OUTDIR   where snaps go (default: the current folder)\n"
    "  --seed S       the random seed (default 20240601)\n"
    "  --objects      after each snap's report, one line per record of the\n"
    "                 object list in list order:\n"
    "                 \"obj kind=K x=X y=Y state=S\"\n"
    "  --stage N      the title menu's start item begins at stage N (1-12)\n"
    "                 instead of stage 1\n"
    "  --timing       after the run, what the frames cost: the wall time from\n"
    "                 one presented frame to the next (the runner's own snaps\n"
    "                 left out), as \"timing frames=N median=Xms p99=Yms\n"
    "                 worst=Zms\" (nearest rank), then the five worst frames,\n"
    "                 worst first, as \"timing worst frame=F cost=Cms\"\n"
    "\n"
    "Prints \"end frame=F exit=C\" when the game ends. Exit status: 0 after a\n"
    "normal end, 1 when the game could not start, 2 for a bad command line\n"
    "or script.\n";

// The state shared between main and the per-frame hook, which receives it through hookContext.
struct Run {
    std::vector<ScriptStep> steps;
    // Steps are applied in order and never revisited, so this index only grows.
    size_t nextStep = 0;  // the first step not yet applied
    std::set<int> snaps;
    std::filesystem::path outDir;
    int frames = 0;
    int presented = 0;  // frames presented so far
    bool objects = false;
    bool timing = false;
    // Read only when timing is on. It is set at the end of each hook call, so a frame's cost
    // leaves out the runner's snap and key work on the frame before it.
    std::chrono::steady_clock::time_point lastPresented;  // after the runner's own work on it
    std::vector<FrameCost> costs;
};

// The stage the title menu's start item begins at (1: the game's own).
int startStage = 1;

// Holds the keys the script gives for presented frame `frame`.
void ApplyKeysFor(Run& run, int frame) {
    // Skips every step whose frame has been reached and applies only the last of them. With steps
    // at 1 and 5, a call for frame 6 that finds the step at 5 still unapplied holds that step's
    // keys.
    bool changed = false;
    while (run.nextStep < run.steps.size() && run.steps[run.nextStep].frame <= frame) {
        ++run.nextStep;
        changed = true;
    }
    // With no step newly reached, the keys already set stay held.
    if (!changed) return;
    const ScriptStep& step = run.steps[run.nextStep - 1];
    SetScriptedKeys(step.keys);
    SetScriptedJoypad(step.padBits);
}

// Writes the back buffer as frame-F.png under outDir. A failed write is reported on stderr and the
// text report still prints. The player part appears only while playerObject is set.
void Snap(const Run& run, int frame) {
    std::string path = (run.outDir / ("frame-" + std::to_string(frame) + ".png")).string();
    if (SaveBackBufferPng(path.c_str()) != 0) std::fprintf(stderr, "kelvara-run: cannot write %s\n", path.c_str());
    std::printf("frame=%d scene=%d stage=%d", frame, currentScene, currentStage);
    if (playerObject) std::printf(" player=%.2f,%.2f state=%d", playerObject->x, playerObject->y, playerObject->state);
    std::printf("\n");
    if (!run.objects) return;
    for (const GameObject* record = objectListHead; record; record = record->next)
        std::printf("obj kind=%d x=%.2f y=%.2f state=%d\n", record->kind, record->x, record->y, record->state);
}

// The title menu as the game runs it; when its start item has just chosen
// stage 1, the run goes on at startStage with the area and the tune that a
// play from the first stage would have brought there. The stage load itself
// steps the area and changes the tune at stages 5 and 9.
void TitleMenuStartingAtStage() {
    SceneTitleMenu();
    // Acts only when the menu has just moved to the stage load with stage 1. Any other choice
    // passes through unchanged.
    if (currentScene != SCENE_STAGE_LOAD || currentStage != 1) return;
    currentStage = startStage;
    // Stages 1 to 5 give area 1, 6 to 9 area 2, and 10 to 12 area 3. For example, --stage 7 gives
    // area 2 and the area 2 tune.
    currentArea = startStage <= 5 ? 1 : startStage <= 9 ? 2 : 3;
    // Area 1 keeps the menu's tune. Stage 9 is left to the stage load, which itself steps the area
    // and changes the tune there.
    if (currentArea > 1 && startStage != 9) {
        StopMusicPlayback();
        PlayMusicFile(currentArea == 2 ? "./Material/BGM/area2.mp3" : "./Material/BGM/area3.mp3", PLAY_LOOP);
    }
}

bool OnFramePresented(int presentedFrames, void* context) {
    Run& run = *static_cast<Run*>(context);
    using Clock = std::chrono::steady_clock;
    // The first presented frame has no earlier one to measure from, so costs start at frame 2.
    if (run.timing && presentedFrames > 1) {
        std::chrono::duration<double, std::milli> cost = Clock::now() - run.lastPresented;
        run.costs.push_back({presentedFrames, cost.count()});
    }
    run.presented = presentedFrames;
    if (run.snaps.count(presentedFrames)) Snap(run, presentedFrames);
    // Sets the keys for the coming frame before the game runs it.
    ApplyKeysFor(run, presentedFrames + 1);
    if (run.timing) run.lastPresented = Clock::now();
    // Asks to go on only while fewer than run.frames frames have been presented.
    return presentedFrames < run.frames;
}

// Resetting errno first lets an out-of-range strtoll result be seen. The end checks reject empty
// text and trailing characters. strtoll still accepts leading spaces and a sign.
bool ParseCount(const char* text, long long low, long long high, long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

bool ParseSnaps(const std::string& list, std::set<int>& snaps) {
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) {
        long long frame;
        // An empty item between commas fails, since strtoll consumes nothing. Duplicates merge in
        // the set, and repeated --snap options add to the same set.
        if (!ParseCount(item.c_str(), 1, 1000000000, frame)) return false;
        snaps.insert(static_cast<int>(frame));
    }
    return !snaps.empty();
}

int Usage(const char* problem) {
    std::fprintf(stderr, "kelvara-run: %s\n%s", problem, usage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Run run;
    std::string dir, scriptPath, outDir = ".";
    long long frames = -1, seed = DEFAULT_SCRIPT_SEED;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        if (option == "--objects") {
            run.objects = true;
            continue;
        }
        if (option == "--timing") {
            run.timing = true;
            continue;
        }
        // Every option other than --help, -h, --objects and --timing consumes the next argument
        // first. So an unknown option given last is reported as missing its value.
        if (i + 1 >= argc) return Usage(("missing value after " + option).c_str());
        const char* value = argv[++i];
        if (option == "--dir") dir = value;
        else if (option == "--script") scriptPath = value;
        else if (option == "--out") outDir = value;
        else if (option == "--frames") {
            if (!ParseCount(value, 1, 1000000000, frames)) return Usage("--frames wants a whole number from 1");
        } else if (option == "--snap") {
            if (!ParseSnaps(value, run.snaps)) return Usage("--snap wants frame numbers from 1, separated by commas");
        } else if (option == "--seed") {
            if (!ParseCount(value, 1, INT64_MAX, seed)) return Usage("--seed wants a whole number from 1");
        } else if (option == "--stage") {
            long long stage;
            if (!ParseCount(value, 1, 12, stage)) return Usage("--stage wants a stage number from 1 to 12");
            startStage = static_cast<int>(stage);
        } else {
            return Usage(("unknown option " + option).c_str());
        }
    }
    // frames stays -1 only when --frames was never given, because ParseCount accepts nothing below
    // 1.
    if (dir.empty() || scriptPath.empty() || frames < 0) return Usage("--dir, --script and --frames are required");
    run.frames = static_cast<int>(frames);

    std::ifstream scriptFile(scriptPath, std::ios::binary);
    if (!scriptFile) {
        std::fprintf(stderr, "kelvara-run: cannot read %s\n", scriptPath.c_str());
        return 2;
    }
    std::stringstream scriptText;
    scriptText << scriptFile.rdbuf();
    std::string error;
    if (!ParseInputScript(scriptText.str(), run.steps, error)) {
        std::fprintf(stderr, "kelvara-run: %s: %s\n", scriptPath.c_str(), error.c_str());
        return 2;
    }

    // The snaps go where the caller meant, not below DIR.
    std::error_code fault;
    // The path is made absolute before the chdir below, so a relative --out is taken from the
    // caller's folder. Errors land in fault and are not checked. A folder that cannot be made
    // shows up later as Snap's cannot-write message.
    run.outDir = std::filesystem::absolute(outDir, fault);
    if (!run.snaps.empty()) std::filesystem::create_directories(run.outDir, fault);
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "kelvara-run: cannot enter %s: %s\n", dir.c_str(), std::strerror(errno));
        return 2;
    }

    KitStartOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.scriptedInput = true;
    options.randomSeed = static_cast<uint64_t>(seed);
    // 0 answers the start-up question No, as the usage text describes.
    options.questionAnswer = 0;
    options.onFramePresented = OnFramePresented;
    options.hookContext = &run;
    ConfigureKitStart(options);
    // Frame 1's keys are held before the program starts. From then on the hook sets each next
    // frame's keys.
    ApplyKeysFor(run, 1);
    // Only the runner's table entry changes: the game's menu is left as it is.
    if (startStage != 1) sceneTable[SCENE_TITLE_MENU] = TitleMenuStartingAtStage;

    // The end line is printed however the run stopped. presented holds the last frame the hook
    // saw.
    int exitCode = RunProgram();
    std::printf("end frame=%d exit=%d\n", run.presented, exitCode);
    if (run.timing) PrintFrameTiming(run.costs, stdout);
    std::fflush(stdout);
    // The game's own exit code is printed above. Here any nonzero code becomes 1.
    return exitCode == 0 ? 0 : 1;
}
