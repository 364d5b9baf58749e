#include <sys/stat.h>

#include <sstream>

#include "stage/path_search.h"
#include "stage_fixture.h"

using namespace stage_fixture;

namespace {

std::string ReadLog() {
    std::ifstream in(StageSceneTest::root() / "Log.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<int> ListKinds() {
    std::vector<int> kinds;
    for (GameObject* o = objectListHead; o != nullptr; o = o->next) kinds.push_back(o->kind);
    return kinds;
}

class StageLoadTest : public StageSceneTest {};

TEST_F(StageLoadTest, LoadBuildsTheStageAndHandsOverToTheCaption) {
    parallaxOffsetX = -33;
    parallaxOffsetY = -44;
    Grid tiles = WalledTiles();
    tiles[5][6] = 9;
    Grid obstacles = WalledTiles();
    obstacles[7][8] = 4;
    sceneFrames = 77;
    LoadStage({{"STAIRS", 12, 10}, {"ENEMY00", 3, 4}, {"PLAYER", 10, 11}}, tiles, obstacles);

    EXPECT_EQ(currentScene, SCENE_STAGE_INTRO);
    EXPECT_EQ(sceneFrames, 0);
    EXPECT_EQ(tileMap[5][6], 9);
    EXPECT_EQ(obstacleMap[7][8], 4);
    EXPECT_EQ(ListKinds(), (std::vector<int>{STAIRS, ENEMY00, PLAYER}));
    EXPECT_EQ(enemiesLeft, 1);
    // The background's reference is the player; its offsets carry over.
    EXPECT_EQ(parallaxPrevX, 400);
    EXPECT_EQ(parallaxPrevY, 440);
    EXPECT_EQ(parallaxOffsetX, -33);
    EXPECT_EQ(parallaxOffsetY, -44);
    EXPECT_EQ(tileImages[0], imgFloor[0]);
    EXPECT_EQ(tileImages[1], imgWall[0]);
    EXPECT_STREQ(CurrentMusicPath(), "./Material/BGM/area1.mp3");  // none played before
}

struct AreaCase {
    int stage, areaBefore, areaAfter;
    const char* playing;  // before the load
    const char* afterwards;
    bool removeTune;  // the area's tune is missing
};

TEST_F(StageLoadTest, StagesFiveAndNineOpenTheNextMusicArea) {
    const AreaCase cases[] = {
        {4, 1, 1, "./Material/BGM/area2.mp3", "./Material/BGM/area2.mp3", false},  // music that plays goes on
        {5, 1, 2, "./Material/BGM/area1.mp3", "./Material/BGM/area2.mp3", false},
        {6, 2, 2, "./Material/BGM/area2.mp3", "./Material/BGM/area2.mp3", false},
        {9, 2, 3, "./Material/BGM/area2.mp3", "./Material/BGM/area3.mp3", false},
        {5, 1, 2, "./Material/BGM/area1.mp3", "./Material/BGM/area1.mp3", true},   // missing tune: area 1's
        {9, 1, 2, "./Material/BGM/area1.mp3", "./Material/BGM/area3.mp3", false},  // out of order: the stage's tune
    };
    const auto tune = root() / "material" / "BGM" / "area2.mp3";
    for (const AreaCase& c : cases) {
        if (c.removeTune) std::filesystem::rename(tune, root() / "area2.away");
        PlayMusicFile(c.playing, PLAY_LOOP);
        currentArea = c.areaBefore;
        LoadStage(DefaultObjects(), WalledTiles(), WalledTiles(), c.stage);
        if (c.removeTune) std::filesystem::rename(root() / "area2.away", tune);

        EXPECT_EQ(currentArea, c.areaAfter) << c.stage;
        EXPECT_STREQ(CurrentMusicPath(), c.afterwards) << c.stage;
        EXPECT_EQ(tileImages[0], imgFloor[c.areaAfter - 1]) << c.stage;
        EXPECT_EQ(tileImages[1], imgWall[c.areaAfter - 1]) << c.stage;
        ClearScreen();
        DrawWorld();
        EXPECT_TRUE(Is(20, 20, FLOOR_AREA[c.areaAfter - 1])) << c.stage;
    }
}

// No stage runs without its files and its player: the player is told and
// the title menu takes over. A named pipe in a file's place is refused as
// a missing file is, without waiting for anything to be written into it.
TEST_F(StageLoadTest, BrokenStageReportsAndReturnsToTheTitleMenu) {
    const char* files[] = {"data/map/MapData01.txt", "data/map/JMapData01.txt", "data/object/ObjectData01.txt"};
    for (int i = 0; i < 6; ++i) {
        const char* missing = files[i % 3];
        const bool pipe = i >= 3;
        WriteStage(root(), 1, WalledTiles(), WalledTiles(), DefaultObjects());
        std::filesystem::remove(root() / missing);
        if (pipe) ASSERT_EQ(mkfifo((root() / missing).c_str(), 0644), 0);
        const size_t logBefore = ReadLog().size();
        SetBlendMode(BLEND_NONE, 255);
        currentScene = SCENE_STAGE_LOAD;
        SceneStageLoad();
        EXPECT_EQ(currentScene, SCENE_TITLE_MENU) << missing;
        EXPECT_EQ(CurrentDrawState().blendMode, BLEND_ALPHA) << missing;
        const std::string told = ReadLog().substr(logBefore);
        EXPECT_NE(told.find("Kelvara"), std::string::npos) << missing;
        EXPECT_NE(told.find(std::filesystem::path(missing).filename().string()), std::string::npos) << told;
        EXPECT_NE(told.find(pipe ? "Is a named pipe" : "No such file"), std::string::npos) << told;
        std::filesystem::remove(root() / missing);
    }

    const size_t logBefore = ReadLog().size();
    LoadStage({{"STAIRS", 12, 10}, {"STAIRS", 13, 10}}, WalledTiles(), WalledTiles());
    EXPECT_EQ(currentScene, SCENE_TITLE_MENU);
    EXPECT_EQ(playerObject, nullptr);
    EXPECT_NE(ReadLog().substr(logBefore).find("Kelvara"), std::string::npos);
}

// A stage with every object that play opens, breaks or destroys; their
// cells marked in the obstacle map.
class RetryTest : public StageSceneTest {
protected:
    void SetUp() override {
        StageSceneTest::SetUp();
        Grid obstacles = WalledTiles();
        obstacles[10][20] = 1;  // the sealed exit
        obstacles[12][20] = 1;  // the locked door
        obstacles[14][20] = 1;  // the barricade
        LoadStage({{"DOOR0", 20, 10},
                   {"DOOR1", 20, 12},
                   {"BARRICADE", 20, 14},
                   {"ITEM00", 11, 10},
                   {"ENEMY00", 15, 15, "VECTOR5", true},
                   {"PLAYER", 10, 10}},
                  WalledTiles(), obstacles);
        snapshot = retrySnapshot;
    }

    // What play does to the stage: the key opens its door, a fireball breaks
    // the barricade, the last enemy breaks the seal, the weapon is taken.
    void PlayTheStage() {
        RemoveObject(Find(DOOR1));
        obstacleMap[12][20] = 0;
        GameObject* barricade = barricadeList.front();
        barricadeList.clear();
        RemoveObject(barricade);
        obstacleMap[14][20] = 0;
        SpawnEffect(DOOR0_OPEN, sealedDoor->x, sealedDoor->y);
        RemoveObject(sealedDoor);
        sealedDoor = nullptr;
        obstacleMap[10][20] = 0;
        Find(ENEMY00)->state = STATE_KNOCKED_AWAY;
        enemiesLeft = 0;
        RemoveObject(Find(ITEM00));
        playerObject->x = parallaxPrevX = 777;
        playerObject->weaponCode = 1;
    }

    GameObject* snapshot = nullptr;
};

TEST_F(RetryTest, RetryStandsTheStageUpAgainFromEveryRunningScene) {
    for (int scene : {SCENE_STAGE_INTRO, SCENE_PLAY, SCENE_SEAL_BROKEN, SCENE_GAME_OVER}) {
        PlayTheStage();
        // Only the obstacle map is read again: a change on disk shows in it,
        // one to the tile map does not, and the tile map in memory stays.
        Grid obstacles = WalledTiles();
        obstacles[10][20] = obstacles[12][20] = obstacles[14][20] = 1;
        obstacles[30][30] = 5;
        Grid tiles = WalledTiles();
        tiles[30][30] = 3;
        WriteStage(root(), 1, tiles, obstacles, {{"PLAYER", 2, 2}});
        tileMap[31][31] = 8;
        parallaxOffsetX = -12;
        SetBlendMode(BLEND_NONE, 255);
        currentScene = scene;
        sceneFrames = 3;

        RunFrame(BUTTON_JUST_PRESSED);

        EXPECT_EQ(currentScene, SCENE_STAGE_INTRO) << scene;
        EXPECT_EQ(sceneFrames, 0);
        EXPECT_EQ(ListKinds(), (std::vector<int>{DOOR0, DOOR1, BARRICADE, ITEM00, ENEMY00, PLAYER})) << scene;
        EXPECT_EQ(obstacleMap[10][20], 1);
        EXPECT_EQ(obstacleMap[12][20], 1);
        EXPECT_EQ(obstacleMap[14][20], 1);
        EXPECT_EQ(obstacleMap[30][30], 5);
        EXPECT_EQ(tileMap[30][30], 0);
        EXPECT_EQ(tileMap[31][31], 8);
        EXPECT_EQ(retrySnapshot, snapshot);
        EXPECT_EQ(retrySnapshot[5].x, 400);

        ASSERT_NE(playerObject, nullptr);
        EXPECT_EQ(playerObject, objectListTail);
        EXPECT_EQ(playerObject->x, 400);
        EXPECT_EQ(playerObject->weaponCode, -1);
        EXPECT_EQ(sealedDoor, objectListHead);
        ASSERT_EQ(barricadeList.size(), 1u);
        EXPECT_EQ(barricadeList.front(), Find(BARRICADE));
        EXPECT_EQ(enemiesLeft, 1);
        EXPECT_EQ(Find(ENEMY00)->state, STATE_ACTIVE);
        EXPECT_TRUE(Find(ENEMY00)->hasKey);
        EXPECT_EQ(Find(DOOR0_OPEN), nullptr);
        EXPECT_EQ(objectListHead->prev, nullptr);
        EXPECT_EQ(objectListTail->prev->next, objectListTail);

        EXPECT_EQ(parallaxPrevX, 400);
        EXPECT_EQ(parallaxOffsetX, -12);
        EXPECT_EQ(CurrentDrawState().blendMode, BLEND_ALPHA);
        EXPECT_EQ(CurrentDrawState().blendStrength, 255);
        EXPECT_EQ(currentStage, 1);
    }
}

// An obstacle map deleted while the stage runs: the retry reports it as the
// load would and leaves for the title menu instead of playing on wall-less.
TEST_F(RetryTest, RetryWithoutItsObstacleMapReportsAndReturnsToTheTitleMenu) {
    std::filesystem::remove(root() / "data/map/JMapData01.txt");
    const size_t logBefore = ReadLog().size();
    SetBlendMode(BLEND_NONE, 255);
    currentScene = SCENE_PLAY;

    RunFrame(BUTTON_JUST_PRESSED);

    EXPECT_EQ(currentScene, SCENE_TITLE_MENU);
    EXPECT_EQ(CurrentDrawState().blendMode, BLEND_ALPHA);
    const std::string told = ReadLog().substr(logBefore);
    EXPECT_NE(told.find("Kelvara: cannot open ./data/map/JMapData01.txt: No such file or directory\n"),
              std::string::npos)
        << told;
    EXPECT_EQ(stageFileError, "cannot open ./data/map/JMapData01.txt: No such file or directory");

    // With the file back, the next retry's report is clean again.
    WriteStage(root(), 1, WalledTiles(), WalledTiles(), DefaultObjects());
    currentScene = SCENE_PLAY;
    RunFrame(BUTTON_JUST_PRESSED);
    EXPECT_EQ(currentScene, SCENE_STAGE_INTRO);
    EXPECT_EQ(stageFileError, "");
}

// A short obstacle map is named by every read of it: the retry reads it
// again (it may have changed since the load) and tells it again.
TEST_F(RetryTest, AShortObstacleMapIsToldByTheLoadAndEveryRetry) {
    std::ofstream(root() / "data/map/JMapData01.txt", std::ios::binary) << "111\n";
    const std::string told =
        "Stage file ./data/map/JMapData01.txt: line 1 holds 3 of the 64 cells; the others read as 0\n"
        "Stage file ./data/map/JMapData01.txt: 1 of the 64 lines; the cells of the missing ones read as 0\n";
    size_t logBefore = ReadLog().size();
    currentScene = SCENE_STAGE_LOAD;
    SceneStageLoad();
    ASSERT_EQ(currentScene, SCENE_STAGE_INTRO);
    EXPECT_EQ(ReadLog().substr(logBefore), told);

    for (int retry = 0; retry < 2; ++retry) {
        logBefore = ReadLog().size();
        currentScene = SCENE_PLAY;
        RunFrame(BUTTON_JUST_PRESSED);
        EXPECT_EQ(currentScene, SCENE_STAGE_INTRO);
        EXPECT_EQ(obstacleMap[0][2], 1);
        EXPECT_EQ(obstacleMap[0][3], 0);
        EXPECT_EQ(obstacleMap[1][0], 0);
        EXPECT_EQ(ReadLog().substr(logBefore), told) << retry;
    }
}

TEST_F(RetryTest, WithoutAFreshPressNothingIsRebuilt) {
    currentScene = SCENE_PLAY;
    GameObject* player = playerObject;
    for (int state : {BUTTON_IDLE, BUTTON_HELD}) {
        RunFrame(state);
        EXPECT_EQ(playerObject, player);
        EXPECT_EQ(currentScene, SCENE_PLAY);
    }
}

}  // namespace

// ---- The first stage as shipped ----

class FirstStageTest : public StageSceneTest {
protected:
    void SetUp() override {
        StageSceneTest::SetUp();
        const std::filesystem::path shipped = KELVARA_SOURCE_DIR "/data";
        for (const char* file : {"map/MapData01.txt", "map/JMapData01.txt", "object/ObjectData01.txt"}) {
            std::filesystem::create_directories((root() / "data" / file).parent_path());
            std::filesystem::copy_file(shipped / file, root() / "data" / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        currentScene = SCENE_STAGE_LOAD;
        SceneStageLoad();
        ASSERT_EQ(currentScene, SCENE_STAGE_INTRO);
    }

    // The cells the player can walk to from the start over free cells.
    static std::vector<std::vector<bool>> Reachable() {
        std::vector<std::vector<bool>> seen(64, std::vector<bool>(64, false));
        std::vector<TileCoord> open = {playerObject->tile};
        seen[playerObject->tile.row][playerObject->tile.col] = true;
        while (!open.empty()) {
            const TileCoord at = open.back();
            open.pop_back();
            const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            for (const auto& s : steps) {
                const int col = at.col + s[0], row = at.row + s[1];
                if (col < 0 || row < 0 || col >= 64 || row >= 64) continue;
                if (seen[row][col] || obstacleMap[row][col] != 0) continue;
                seen[row][col] = true;
                open.push_back({col, row});
            }
        }
        return seen;
    }
};

TEST_F(FirstStageTest, TeachesTheBasicRuleOnAWalledField) {
    // Two kinds of enemy, each with its own weapon.
    EXPECT_EQ(ListKinds(), (std::vector<int>{STAIRS, DOOR0, ITEM00, ITEM01, ENEMY00, ENEMY01, PLAYER}));
    EXPECT_EQ(enemiesLeft, 2);
    EXPECT_EQ(sealedDoor, Find(DOOR0));
    EXPECT_EQ(playerObject, objectListTail);  // drawn over everything else

    for (int i = 0; i < 64; ++i) {
        for (const auto& [row, col] : {std::pair{0, i}, {63, i}, {i, 0}, {i, 63}}) {
            EXPECT_NE(obstacleMap[row][col], 0) << row << "," << col;
        }
    }
    // Every cell one can stand on is drawn: no walking over the void.
    for (int row = 0; row < 64; ++row) {
        for (int col = 0; col < 64; ++col) {
            if (obstacleMap[row][col] == 0) {
                EXPECT_LT(tileMap[row][col], 7) << row << "," << col;
            }
        }
    }

    // The weapons and the enemies are in reach from the start; the stairs only
    // once the seal has broken, which opens the door's cell.
    const TileCoord door = sealedDoor->tile;
    EXPECT_NE(obstacleMap[door.row][door.col], 0);
    auto reach = Reachable();
    for (GameObject* o = objectListHead; o; o = o->next)
        if (o->kind == ITEM00 || o->kind == ITEM01 || o->kind == ENEMY00 || o->kind == ENEMY01) {
            EXPECT_TRUE(reach[o->tile.row][o->tile.col]) << o->kind;
        }
    const TileCoord stairs = Find(STAIRS)->tile;
    EXPECT_FALSE(reach[stairs.row][stairs.col]);
    obstacleMap[door.row][door.col] = 0;
    reach = Reachable();
    EXPECT_TRUE(reach[stairs.row][stairs.col]);

    // The horizontal patrol walks its row to and fro, the vertical one its
    // column: a patrol set off along the other axis would never move.
    for (GameObject* o = objectListHead; o; o = o->next) {
        if (o->kind == ENEMY00) {
            EXPECT_TRUE(o->direction == DIR_LEFT || o->direction == DIR_RIGHT);
        }
        if (o->kind == ENEMY01) {
            EXPECT_TRUE(o->direction == DIR_UP || o->direction == DIR_DOWN);
        }
    }
}

TEST_F(FirstStageTest, FirstScreenFramesTheStartRoom) {
    ClearScreen();
    DrawWorld();
    // The room's floor under and around the player, the void beyond its walls
    // in the screen's corners.
    for (const auto& [x, y] : {std::pair{320, 240}, {200, 240}, {440, 240}, {320, 140}, {320, 380}}) {
        EXPECT_TRUE(Is(x, y, FLOOR_AREA[0])) << x << "," << y;
    }
    for (const auto& [x, y] : {std::pair{5, 5}, {634, 5}, {5, 474}}) {
        EXPECT_TRUE(Is(x, y, BACKGROUND0) || Is(x, y, BACKGROUND1)) << x << "," << y;
    }
}
