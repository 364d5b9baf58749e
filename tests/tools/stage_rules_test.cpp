// The stage maker's design rules on small drawn stages: how the ring round
// the field is drawn, walls that bound nothing, enemies that a one-way route
// can strand out of the player's reach, shooters that would fire from off the
// screen, arrivals too close to where an enemy roams, and losing moves that
// no wrong move names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "drawn_stage.h"
#include "tools/stage-maker/stage_source.h"

namespace {

namespace fs = std::filesystem;

// Two rooms: the start room on the west, with the arrows out of it east into
// a room across the void; the sealed exit and the stairs in the east room.
std::string TwoRooms(const std::string& enemyRoom, const std::string& way) {
    return "stage 3\nat 1 1\nmap\n"
           "#######      #######\n"
           "#.....#      #.....#\n"
           "#.@...>>>>>>>" +
           way +
           ".....#\n"
           "#..a..#      #..D..#\n"
           "#######      ###S###\n"
           "end\nobjects\nS STAIRS\nD DOOR0\na ITEM02\n@ PLAYER\n" +
           enemyRoom + "w WORP0 to=h\nh SPOT\nend\nplan\nstairs\nend\nwrong none\nexpect clear\nstairs\nend\n";
}

TEST(StageRules, TheRingIsDrawnAsWallOnlyWhereARoomTouchesIt) {
    // The map's first row and column lie next to the ring: the floor at
    // (1, 2) touches it, the walls along the rest do not.
    StageSource s = ReadDrawnStage("stage 3\nat 1 1\nmap\n####\n@..#\n####\nend\nobjects\n@ PLAYER\nend\n");
    EXPECT_EQ(s.tile[2][0], 1);
    EXPECT_EQ(s.tile[1][0], 1);  // a corner neighbour of the floor
    EXPECT_EQ(s.tile[5][0], 7);
    EXPECT_EQ(s.tile[0][10], 7);
    for (int i = 0; i < FIELD; ++i) EXPECT_NE(s.obstacle[0][i], 0);
    EXPECT_FALSE(Says(CheckStageRules(s), "outer ring open"));
    EXPECT_FALSE(Says(CheckStageRules(s), "bounds nothing"));
}

TEST(StageRules, AThickWallBoundsNothing) {
    StageSource s = ReadDrawnStage("stage 3\nat 2 2\nmap\n#####\n#####\n#####\n##@##\n#####\nend\nobjects\n@ PLAYER\nend\n");
    EXPECT_TRUE(Says(CheckStageRules(s), "wall at 4,3 bounds nothing"));
    EXPECT_FALSE(Says(CheckStageRules(s), "wall at 4,4 bounds nothing"));
}

TEST(StageRules, AnEnemyLeftBehindAOneWayRideIsStranded) {
    // The arrows carry the player east for good; a wanderer in the start
    // room can never be met again from there.
    const std::string wanderer = "e ENEMY02 left\n";
    auto strandedLeft = [&](const std::string& way, const std::string& room) {
        std::string text = TwoRooms(room, way);
        // The wanderer stands in the start room, the warp in the east room.
        text.replace(text.find("#..a..#"), 7, "#..ae.#");
        text.replace(text.find("#..D..#"), 7, "#w.D.h#");
        return CheckStageRules(ReadDrawnStage(text));
    };
    // The warp leads on into the east room: still no way back.
    EXPECT_TRUE(Says(strandedLeft(">", wanderer), "enemy e can be stranded"));
    // A warp back to the start room mends it.
    std::string back = TwoRooms(wanderer, ">");
    back.replace(back.find("#..a..#"), 7, "#h.ae.#");
    back.replace(back.find("#..D..#"), 7, "#w.D..#");
    EXPECT_FALSE(Says(CheckStageRules(ReadDrawnStage(back)), "can be stranded"));
    // The homer flies through walls to the player and is never stranded.
    std::string homer = TwoRooms("e ENEMY05\n", ">");
    homer.replace(homer.find("#..a..#"), 7, "#..ae.#");
    homer.replace(homer.find("#..D..#"), 7, "#w.D.h#");
    EXPECT_FALSE(Says(CheckStageRules(ReadDrawnStage(homer)), "can be stranded"));
}

TEST(StageRules, AWrongMoveNamesALossTheStageCanHave) {
    std::string text = TwoRooms("", ">");
    text.replace(text.find("#..a..#"), 7, "#h.a..#");
    text.replace(text.find("#..D..#"), 7, "#w.D..#");
    text.replace(text.find("expect clear"), 12, "expect lost no-shoes");
    EXPECT_TRUE(Says(CheckStageRules(ReadDrawnStage(text)), "no shoes to lose"));
    text.replace(text.find("expect lost no-shoes"), 20, "expect lost unbeatable a");
    EXPECT_TRUE(Says(CheckStageRules(ReadDrawnStage(text)), "names no enemy"));
}

TEST(StageRules, AShooterFiresOnlyFromOnTheScreen) {
    // A hall twelve cells tall: the player below the shooter can be 440 px
    // from it, while a box 220 px above the player is at the screen's edge.
    auto hall = [](const std::string& fire) {
        std::string text = "stage 3\nat 1 1\nmap\n#####\n#.s.#\n";
        for (int row = 0; row < 10; ++row) text += "#...#\n";
        return text + "#.@.#\n#####\nend\nobjects\n@ PLAYER\ns ENEMY06 sense=0 fire=" + fire + "\nend\n";
    };
    EXPECT_TRUE(Says(CheckStageRules(ReadDrawnStage(hall("330"))), "shooter s fires from off the screen: at 3,2"));
    EXPECT_FALSE(Says(CheckStageRules(ReadDrawnStage(hall("220"))), "off the screen"));
    // Across, the view reaches 300 px each way: 330 is too far there too.
    std::string wide =
        "stage 3\nat 1 1\nmap\n##################\n#s..............@#\n##################\nend\n"
        "objects\n@ PLAYER\ns ENEMY06 sense=0 fire=";
    EXPECT_TRUE(Says(CheckStageRules(ReadDrawnStage(wide + "330\nend\n")), "from up to 30 px beyond the view"));
    EXPECT_FALSE(Says(CheckStageRules(ReadDrawnStage(wide + "300\nend\n")), "off the screen"));
}

TEST(StageRules, AWarpLandsOutOfAWanderersReach) {
    // The warp from the start leads to h, in a room beside the wanderer's:
    // one wall between them is 80 px, where the wanderer at 3 px a frame
    // needs 115 to leave the player 30 frames.
    const std::string beside =
        "stage 3\nat 1 1\nmap\n"
        "##############\n"
        "#.@.....w....#\n"
        "##############\n"
        "#...e.#h.....#\n"
        "#.....#......#\n"
        "##############\n"
        "end\nobjects\n@ PLAYER\nw WORP0 to=h\nh SPOT\ne ENEMY02 left sense=120\nend\n";
    EXPECT_TRUE(Says(CheckStageRules(ReadDrawnStage(beside)), "enemy e can touch a player landing at 8,4 by warp w"));
    std::string far = beside;
    far.replace(far.find("#h.....#"), 8, "#....h.#");
    EXPECT_FALSE(Says(CheckStageRules(ReadDrawnStage(far)), "can touch a player landing"));
    // Landing in the wanderer's own room is never safe.
    std::string inside = beside;
    inside.replace(inside.find("#...e.#h"), 8, "#h..e.#.");
    EXPECT_TRUE(Says(CheckStageRules(ReadDrawnStage(inside)), "enemy e can touch a player landing at 2,4 by warp w at once"));
}

// A wanderer's hall with a locked door into the room where warp u from the
// far room lands; a patrol paces the hall's bottom row. Whoever carries the
// key, the player can open the door while the other still stands.
std::string DoorToTheLanding(const std::string& patrol, const std::string& wanderer) {
    return "stage 3\nat 1 1\nmap\n"
           "################\n"
           "#......#.......#\n"
           "#.@....A.y...w.#\n"
           "#..k...#.......#\n"
           "#j.....#########\n"
           "################\n"
           "#.........h..u.#\n"
           "################\n"
           "end\nobjects\n@ PLAYER\nA DOOR1\nw WORP0 to=h\nu WORP1 to=y\nh SPOT\ny SPOT\nj ENEMY00 left" +
           patrol + "\nk ENEMY02 left sense=120" + wanderer + "\nend\n";
}

TEST(StageRules, AWanderersRoomCountsEveryDoorOpenedWhileItStands) {
    // The patrol's key opens the door with the wanderer still in the hall:
    // it can come through to the landing.
    const std::vector<std::string> opened = CheckThreatRules(ReadDrawnStage(DoorToTheLanding(" key", "")));
    EXPECT_TRUE(Says(opened, "enemy k can touch a player landing at 10,3 by warp u at once: it can stand at 9,2"))
        << ::testing::PrintToString(opened);
    // The wanderer carries the key itself: the door stays shut until it falls.
    const std::vector<std::string> own = CheckThreatRules(ReadDrawnStage(DoorToTheLanding("", " key")));
    EXPECT_TRUE(own.empty()) << ::testing::PrintToString(own);
}

// The chaser waits in a closet below the west room, out of sense of the
// landing at the foot of the chute from the east room, and the player comes
// within its sense radius of it, so it can be led out by the closet's opening
// and left at warp w, beside where the chute lands.
std::string ChaserCloset(const std::string& opening, const std::string& enemy) {
    return "stage 3\nat 1 1\nmap\n"
           "####################\n"
           "#@.......#........#\n"
           "#........#...h....#\n"
           "#........#........#\n"
           "#.w......#........#\n"
           "#.<<<<<<<<<<<<<<<.#\n"
           "######" +
           opening +
           "############\n"
           "     #c#\n"
           "     ###\n"
           "end\nobjects\n@ PLAYER\nw WORP0 to=h\nh SPOT\nc " +
           enemy + "\nend\n";
}

TEST(StageRules, AChaserOrAHomerCountsWhereverThePlayerCanLeadIt) {
    // Let out of its closet, the chaser can be left anywhere in the west room.
    const std::vector<std::string> out = CheckThreatRules(ReadDrawnStage(ChaserCloset(".", "ENEMY03 sense=150")));
    EXPECT_TRUE(Says(out, "enemy c can touch a player landing at 2,6 by the arrows"))
        << ::testing::PrintToString(out);
    // Shut in, it can go nowhere: the landing lies 215 px off, beyond its sense.
    const std::vector<std::string> shut = CheckThreatRules(ReadDrawnStage(ChaserCloset("#", "ENEMY03 sense=150")));
    EXPECT_TRUE(shut.empty()) << ::testing::PrintToString(shut);
    // The homer flies out through the wall once the player comes within its
    // sense radius: 150 reaches the west room's floor from the closet, 70
    // does not, and then it stays where it waits.
    const std::vector<std::string> homer = CheckThreatRules(ReadDrawnStage(ChaserCloset("#", "ENEMY05 sense=150")));
    EXPECT_TRUE(Says(homer, "enemy c can touch a player landing at 2,6 by the arrows"))
        << ::testing::PrintToString(homer);
    const std::vector<std::string> asleep = CheckThreatRules(ReadDrawnStage(ChaserCloset("#", "ENEMY05 sense=70")));
    EXPECT_TRUE(asleep.empty()) << ::testing::PrintToString(asleep);
}

// Two rooms and a one-way warp east; the way home is a locked door whose key
// the east room's chaser carries. With the patrol's weapon in hand, the warp
// strands the player: no cage can be taken while armed, the chaser falls
// only to a cage, and the door stays shut.
std::string WrongWeaponWarp(const std::string& wayHome, const std::string& chaser, const std::string& wrongMoves) {
    return "stage 1\nat 1 1\nmap\n"
           "##################\n"
           "#...p...#........#\n"
           "#.@.a.w.#.h...c..#\n"
           "#.......L......e.#\n"
           "#.......#........#\n"
           "###D#####........#\n"
           "  #S#   ##########\n"
           "end\nobjects\nS STAIRS\nD DOOR0\n@ PLAYER\na ITEM00\nc ITEM03\np ENEMY00 right\n" +
           chaser + "w WORP0 to=h\nh SPOT\n" + wayHome +
           "end\nplan\nstairs\nend\nwrong none\nexpect clear\nstairs\nend\n" + wrongMoves;
}

TEST(StageRules, ALosingMoveIsListedOrDesignedAway) {
    const std::string trapped = WrongWeaponWarp("L DOOR1\n", "e ENEMY03 sense=100 key\n", "");
    const std::vector<std::string> faults = CheckStageRules(ReadDrawnStage(trapped));
    EXPECT_TRUE(Says(faults,
                     "dead end that no wrong move lists (stranded): in the room at 10,2 holding ITEM00, after going "
                     "one way to 10,2"))
        << ::testing::PrintToString(faults);
    EXPECT_TRUE(Says(faults, "the way there: taking a (ITEM00) at 5,3"));

    // Listed: a wrong move that plays into it and names a cell of the room.
    const std::string listed = WrongWeaponWarp("L DOOR1\n", "e ENEMY03 sense=100 key\n",
                                               "wrong armed-east\nexpect lost stranded c\ntake a\nwarp w\nend\n");
    EXPECT_TRUE(CheckStageRules(ReadDrawnStage(listed)).empty()) << ::testing::PrintToString(CheckStageRules(ReadDrawnStage(listed)));
    // Named for another room, it lists nothing.
    const std::string elsewhere = WrongWeaponWarp("L DOOR1\n", "e ENEMY03 sense=100 key\n",
                                                  "wrong armed-east\nexpect lost stranded p\ntake a\nwarp w\nend\n");
    EXPECT_TRUE(Says(CheckStageRules(ReadDrawnStage(elsewhere)), "dead end that no wrong move lists"));

    // Designed away: arrows west in place of the door give a way back.
    std::string wayBack = WrongWeaponWarp("", "e ENEMY03 sense=100\n", "");
    wayBack.replace(wayBack.find("#.......L"), 9, "#.......<");
    // (Its chaser can be led out to the warp's landing: the arrivals are
    // another rule's business.)
    EXPECT_FALSE(Says(CheckStageRules(ReadDrawnStage(wayBack)), "dead end")) << ::testing::PrintToString(CheckStageRules(ReadDrawnStage(wayBack)));
}

// The same trap by an arrow ride in place of the warp: the losing move is the
// ride, and it leads into the room where the slide comes to rest, not onto
// the arrow the player crosses.
TEST(StageRules, ARideIntoATrapLeadsWhereItComesToRest) {
    auto ride = [](const std::string& wrongMoves) {
        std::string text = WrongWeaponWarp("L DOOR1\n", "e ENEMY03 sense=100 key\n", wrongMoves);
        text.replace(text.find("#.@.a.w.#.h"), 11, "#.@.a...>.h");
        text.erase(text.find("w WORP0 to=h\n"), 13);
        return text;
    };
    const std::vector<std::string> faults = CheckStageRules(ReadDrawnStage(ride("")));
    EXPECT_TRUE(Says(faults,
                     "dead end that no wrong move lists (stranded): in the room at 10,2 holding ITEM00, after going "
                     "one way to 10,2"))
        << ::testing::PrintToString(faults);
    const std::string listed = ride("wrong armed-east\nexpect lost stranded c\ntake a\nwalk h\nend\n");
    EXPECT_TRUE(CheckStageRules(ReadDrawnStage(listed)).empty()) << ::testing::PrintToString(CheckStageRules(ReadDrawnStage(listed)));
}

// The stairs lie up a river that only the stone shoes climb; a conveyor
// carries the player from the start room east to the shoes. Walked home
// against the conveyor, the shoes stay on while the player's box is still
// over its last arrow, though the start room is already lost with them on:
// the losing move is the walk in the shoes, named for the conveyor.
std::string ShoesOverTheConveyor(const std::string& wrongMoves) {
    return "stage 1\nat 1 1\nmap\n"
           "########      ##########\n"
           "#......#      #q..#S#..#\n"
           "#......#      #...#D#..#\n"
           "#......#      #...#v#..#\n"
           "#.@...y>>>>>>>>....z...#\n"
           "#......#      #..h.....#\n"
           "#......#      #.a..b...#\n"
           "#......#      #p.......#\n"
           "########      ##########\n"
           "end\nobjects\nS STAIRS\nD DOOR0\n@ PLAYER\nh ITEM08\na ITEM00\nb ITEM00\np ENEMY00 right\n"
           "q ENEMY00 right\ny SPOT\nz SPOT\nend\nplan\ntake a\nram p\ntake b\nram q\ntake h\nstairs\nend\n"
           "wrong shoes-on-the-river-and-back\nexpect lost no-shoes\ntake a\nram p\ntake b\nram q\ntake h\n"
           "walk z\nhold up 8\nhold down 8\nend\n" +
           wrongMoves;
}

TEST(StageRules, ShoesWornHomeOverAConveyorAreLostThere) {
    const std::vector<std::string> faults = CheckStageRules(ReadDrawnStage(ShoesOverTheConveyor("")));
    EXPECT_TRUE(Says(faults,
                     "dead end that no wrong move lists (the stone shoes gone): in the room at 2,2 holding nothing, "
                     "after walking the arrows at 15,5 in stone shoes to 7,5 where they break"))
        << ::testing::PrintToString(faults);
    const std::string listed = ShoesOverTheConveyor(
        "wrong shoes-home\nexpect lost no-shoes\ntake a\nram p\ntake b\nram q\ntake h\nwalk y\nend\n");
    EXPECT_TRUE(CheckStageRules(ReadDrawnStage(listed)).empty()) << ::testing::PrintToString(CheckStageRules(ReadDrawnStage(listed)));
}

TEST(StageRules, AShooterBeatenBeforeItsBarricadeBrokeLeavesTheStairsShut) {
    // The stairs lie below the shooter's barricade. Its fireballs fly through
    // walls: from column 4 the player sends one back and beats it with the
    // barricade still standing; a fireball fired at 8,4 breaks the barricade
    // on its way. And any fireball met off the shooter's line spends the mirror.
    const std::string text =
        "stage 1\nat 1 1\nmap\n"
        "#########\n"
        "#.@.m.p.#\n"
        "#.......#\n"
        "#a......#\n"
        "######B##\n"
        "#.......#\n"
        "#..s....#\n"
        "#.......#\n"
        "###D#####\n"
        "  #S#\n"
        "end\nobjects\nS STAIRS\nD DOOR0\nB BARRICADE\n@ PLAYER\nm ITEM06\na ITEM00\np ENEMY00\n"
        "s ENEMY06 sense=0 fire=200\nend\nplan\nstairs\nend\nwrong none\nexpect clear\nstairs\nend\n";
    const std::vector<std::string> faults = CheckStageRules(ReadDrawnStage(text));
    EXPECT_TRUE(Says(faults,
                     "(stranded): in the room at 2,2 holding nothing, after sending the fireball of s (ENEMY06) "
                     "back from 4,"))
        << ::testing::PrintToString(faults);
    EXPECT_TRUE(
        Says(faults, "(ENEMY06 left unbeatable): in the room at 2,2 holding nothing, after spending the mirror"))
        << ::testing::PrintToString(faults);
}

}  // namespace
