// The dead-end search on small drawn stages, one for each way the game can
// be lost without a hit that the search must see as the game plays it, each
// beside a twin it must accept. A losing stage is refused until a wrong move
// that plays that very loss in the game lists it; a winnable one is also
// played through by its plan in the game, so that the search and the game
// are seen to agree.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "drawn_stage.h"
#include "tools/stage-maker/dead_end_search.h"
#include "tools/stage-maker/autopilot.h"

namespace {

namespace fs = std::filesystem;

// The stage played through by its plan in the game, in a process of its own.
// The dead-end search's own faults, with the stage's losing wrong moves played.
std::vector<std::string> DeadEnds(const StageSource& stage) { return CheckDeadEnds(stage, PlayLosingWrongMoves(stage)); }

bool ClearsByItsPlan(const StageSource& stage) {
    const fs::path scratch = fs::temp_directory_path() / ("dead-end-play-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    std::string error;
    if (!WriteStageFiles(stage, (scratch / "data").string(), error)) return false;
    const pid_t child = fork();
    if (child == 0) _exit(PlayThrough(scratch.string(), {stage}, stage.number, false).cleared ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    fs::remove_all(scratch);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

std::string Without(std::string text, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) text = Replaced(text, part, "");
    return text;
}

const std::string lists = "dead end that no wrong move lists";

struct Trap {
    const char* name;
    std::string stage;       // a stage that can still be won, with a losing move in it
    std::string fault;       // what the search says of that move
    std::string wrongMove;   // a wrong move that plays it, which lists it
    std::string forgiving;   // the twin without the losing move
};

void PrintTo(const Trap& trap, std::ostream* out) { *out << trap.name; }

// A shooter beaten by its own fireball hands its key to empty hands only: the
// mirror spent, a weapon stepped on while the fireball flies home fills them.
// Here the tongs for the vertical patrol lie in line with the key shooter,
// at the end of its corridor; the key opens the way to the other patrol.
const std::string keyShooter =
    "stage 1\nat 1 1\nmap\n"
    "################\n"
    "#@.....V#......#\n"
    "#..m....L..p...#\n"
    "#.Q.....#..a...#\n"
    "#.......####D###\n"
    "###.####   #S#\n"
    "  #X#      ###\n"
    "  #b#\n"
    "  #P#\n"
    "  #.#\n"
    "  #s#\n"
    "  ###\n"
    "end\nobjects\nS STAIRS\nD DOOR0\nL DOOR1\n@ PLAYER\nm ITEM06\na ITEM00\nb ITEM01\np ENEMY00 right\n"
    "V ENEMY01 down\ns ENEMY06 sense=0 fire=120 key\nQ SPOT\nP SPOT\nX SPOT\nend\n"
    "plan\ntake m\nwalk P\nuntil gone s\ndoor L right\ntake a\nram p\ntake b\nram V\nstairs\nend\n"
    // Turning away from its fireball spends the only mirror.
    "wrong flinch\nexpect lost unbeatable s\ntake m\nwalk X\nhold down 9\nhold up 6\nwait 40\nend\n";

// A homer moves only once the player is within its sense radius: carry its
// weapon through a one-way warp to where it can never sense you, and it
// sleeps on out of reach.
const std::string sleepingHomer =
    "stage 1\nat 1 1\nmap\n"
    "#######     #######\n"
    "#.....#     #.....#\n"
    "#..h..#     #.....#\n"
    "#.....#     #..t..#\n"
    "#######     #.....#\n"
    "#@.e.w#     #.....#\n"
    "#.....#     ###D###\n"
    "#######       #S#\n"
    "end\nobjects\nS STAIRS\nD DOOR0\n@ PLAYER\ne ITEM05\nh ENEMY05 sense=130\nw WORP0 to=t\nt SPOT\nend\n"
    "plan\ntake e\nuntil gone h\nwarp w\nstairs\nend\n";

const std::string homerWalkedTo =
    "stage 1\nat 1 1\nmap\n"
    "#######     #######\n"
    "#.....#     #.....#\n"
    "#..h..#     #.....#\n"
    "#.....#     #.....#\n"
    "#######     #.....#\n"
    "#@.e...........t..#\n"
    "#.....#     ###D###\n"
    "#######       #S#\n"
    "end\nobjects\nS STAIRS\nD DOOR0\n@ PLAYER\ne ITEM05\nh ENEMY05 sense=130\nt SPOT\nend\n"
    "plan\ntake e\nuntil gone h\nstairs\nend\n";

// A patrol pacing a lane one cell wide, with no cell beside it to step aside
// into, cannot be got past without its weapon: take the other one first and
// the vertical patrol beyond the lane is out of reach.
const std::string patrolLane =
    "stage 1\nat 1 1\nmap\n"
    "#######\n"
    "#@.a.y#\n"
    "#..Q..#\n"
    "#.....#\n"
    "##.##########\n"
    " #.....p.....#\n"
    " ###########.####\n"
    "        #.......#\n"
    "        #.V.....#\n"
    "        #.......#\n"
    "        ####D####\n"
    "           #S#\n"
    "end\nobjects\nS STAIRS\nD DOOR0\n@ PLAYER\na ITEM00\ny ITEM01\np ENEMY00 right\nV ENEMY01 down\nQ SPOT\nend\n"
    "plan\ntake a\nram p\ntake y\nram V\nstairs\nend\n";

// An item on the arrows is taken as the slide carries the player over it,
// or passed by for good by hands that are full.
const std::string chuteItem =
    "stage 1\nat 1 1\nmap\n"
    "#######\n"
    "#@...x#\n"
    "#.b...#\n"
    "###a###\n"
    "###v###\n"
    "#.....#\n"
    "#..k..#\n"
    "#....Z#\n"
    "###D###\n"
    "  #S#\n"
    "end\nobjects\nS STAIRS\nD DOOR0\n@ PLAYER\na ITEM00 on=v\nb ITEM01\nk ENEMY00 right\nx ENEMY01 down\nZ SPOT\nend\n"
    "plan\ntake b\nram x\ntake a\nram k\nstairs\nend\n";

// The stone shoes break on leaving any patch of arrows: a wrong move that
// walks one patch in them lists that patch, not the other.
const std::string twoPatches =
    "stage 1\nat 1 1\nmap\n"
    "##########\n"
    "#@.....y.#\n"
    "#.U<<<..k#\n"
    "#........#\n"
    "#...>>>..#\n"
    "#h..T....#\n"
    "####^#####\n"
    "   #^#\n"
    "   #D#\n"
    "   #S#\n"
    "end\nobjects\nS STAIRS\nD DOOR0\n@ PLAYER\nh ITEM08\ny ITEM01\nk ENEMY01 down\nU SPOT\nT SPOT\nend\n"
    "plan\ntake y\nram k\ntake h\nwalk T\nhold down 30\nstairs\nend\n";

class DeadEndTrapTest : public ::testing::TestWithParam<Trap> {};

TEST_P(DeadEndTrapTest, IsRefusedUntilAWrongMovePlaysItAndItsTwinIsAccepted) {
    const Trap& trap = GetParam();
    const StageSource stage = ReadDrawnStage(trap.stage);
    const std::vector<std::string> faults = DeadEnds(stage);
    EXPECT_TRUE(Says(faults, lists + trap.fault)) << ::testing::PrintToString(faults);
    EXPECT_FALSE(Says(faults, "no way to the stairs")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(ClearsByItsPlan(stage)) << "the stage can still be won, as its plan shows";

    const std::vector<std::string> listed = DeadEnds(ReadDrawnStage(trap.stage + trap.wrongMove));
    EXPECT_TRUE(listed.empty()) << ::testing::PrintToString(listed);

    const StageSource twin = ReadDrawnStage(trap.forgiving);
    EXPECT_TRUE(DeadEnds(twin).empty()) << ::testing::PrintToString(DeadEnds(twin));
    EXPECT_TRUE(ClearsByItsPlan(twin));
}

INSTANTIATE_TEST_SUITE_P(
    Traps, DeadEndTrapTest,
    ::testing::Values(
        Trap{"AShootersKeyIntoFullHands", keyShooter,
             " (stranded): in the room at 2,2 holding ITEM01, after sending the fireball of s (ENEMY06) back from "
             "4,8 and taking b (ITEM01) before it lands, so that its key is lost",
             "wrong key-into-full-hands\nexpect lost stranded Q\ntake m\ntake b\nuntil gone s\nend\n",
             // The tongs lie out of the shooter's line.
             Replaced(Replaced(keyShooter, "  #b#", "  #.#"), "#.Q.....#", "#.Q..b..#")},
        Trap{"AHomerThatNeverSensesThePlayer", sleepingHomer,
             " (stranded): in the room at 14,2 holding ITEM05, after going one way to 14,2",
             "wrong warp-armed\nexpect lost stranded t\ntake e\nwarp w\nend\n",
             // A corridor in place of the warp: nothing goes one way.
             homerWalkedTo},
        Trap{"APatrolHoldingALane", patrolLane,
             " (stranded): in the room at 2,2 holding ITEM01, after taking y (ITEM01) at 6,2",
             "wrong lane-without-its-weapon\nexpect lost stranded Q\ntake y\nend\n",
             // A nook beside the lane to step aside into.
             Replaced(Replaced(patrolLane, " ###########.####", " ######.####.####"), "        #.......#\n        #.V",
                      "       ##.......#\n        #.V")},
        Trap{"AnItemOnAChuteAndFullHands", chuteItem,
             " (stranded): in the room at 2,6 holding ITEM01, after going one way to 2,6",
             "wrong armed-down-the-chute\nexpect lost stranded Z\ntake b\nwalk Z\nend\n",
             // One weapon, taken from the chute.
             Without(Replaced(Replaced(chuteItem, "#@...x#", "#@....#"), "#.b...#", "#.....#"),
                     {"b ITEM01\n", "x ENEMY01 down\n", "take b\nram x\n"})}));

TEST(DeadEndSearch, AWrongMoveListsOnlyThePatchItWalks) {
    // The shoes are kept for the river down to the exit; walking either
    // patch in them breaks them. The wrong move walks the first.
    const std::string firstPatch =
        "wrong shoes-on-the-first-patch\nexpect lost no-shoes\ntake h\nwalk U\nhold right 40\nend\n";
    const std::vector<std::string> faults = DeadEnds(ReadDrawnStage(twoPatches + firstPatch));
    EXPECT_FALSE(Says(faults, "walking the arrows at 4,3")) << ::testing::PrintToString(faults);
    EXPECT_FALSE(Says(faults, "walking the arrows at 5,3")) << ::testing::PrintToString(faults);
    EXPECT_TRUE(Says(faults, "walking the arrows at 5,5") || Says(faults, "walking the arrows at 6,5") ||
                Says(faults, "walking the arrows at 7,5"))
        << ::testing::PrintToString(faults);
    EXPECT_TRUE(ClearsByItsPlan(ReadDrawnStage(twoPatches)));
}

TEST(DeadEndSearch, APatrolRidesTheArrowsIntoTheNextHall) {
    // The patrol starts in a closed hall and rides the conveyor out into the
    // player's, where it paces between the conveyor and the far wall.
    const std::string text =
        "stage 1\nat 1 1\nmap\n"
        "###############\n"
        "#p..>>>......a#\n"
        "#######..@....#\n"
        "      #.......#\n"
        "      ####D####\n"
        "         #S#\n"
        "end\nobjects\nS STAIRS\nD DOOR0\n@ PLAYER\na ITEM00\np ENEMY00 right\nend\n"
        "plan\ntake a\nram p\nstairs\nend\n";
    EXPECT_TRUE(DeadEnds(ReadDrawnStage(text)).empty())
        << ::testing::PrintToString(DeadEnds(ReadDrawnStage(text)));
    EXPECT_TRUE(ClearsByItsPlan(ReadDrawnStage(text)));
    // Nor is it left in its closed hall for good, and the arrows it rides
    // set no player down.
    const std::vector<std::string> faults = CheckStageRules(ReadDrawnStage(text));
    EXPECT_FALSE(Says(faults, "can be stranded")) << ::testing::PrintToString(faults);
    EXPECT_FALSE(Says(faults, "landing")) << ::testing::PrintToString(faults);
}

TEST(DeadEndSearch, AFireballThePlayerStepsAsideFromBreaksTheBarricadeBeyond) {
    // The mirror lies behind a barricade below the player's corridor. The
    // shooter fires at a player standing at 3,7; the player steps aside into
    // the nook out of its range, and the fireball flies on to the barricade.
    const std::string text =
        "stage 1\nat 1 1\nmap\n"
        " ###\n"
        " #s#\n"
        " #.#\n"
        " #.#\n"
        " #.#\n"
        " #.###\n"
        " #X@.#\n"
        " #.###\n"
        " #B#\n"
        "##.##\n"
        "#.m.#\n"
        "#...#\n"
        "##D##\n"
        " #S#\n"
        "end\nobjects\nS STAIRS\nD DOOR0\nB BARRICADE\n@ PLAYER\nm ITEM06\ns ENEMY06 sense=0 fire=200\nX SPOT\nend\n"
        "plan\nwalk X\nhold right 6\nuntil gone B\ntake m\nwalk X\nuntil gone s\nstairs\nend\n";
    // Only turning away from the shooter, which spends the mirror, loses it.
    const std::vector<std::string> faults = DeadEnds(ReadDrawnStage(text));
    EXPECT_FALSE(Says(faults, "no way to the stairs")) << ::testing::PrintToString(faults);
    for (const std::string& f : faults) {
        if (f.find(lists) == std::string::npos) continue;
        EXPECT_TRUE(Says({f}, "after spending the mirror")) << f;
    }
}

}  // namespace
