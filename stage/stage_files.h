// The three files of a stage and the globals that reading them fills.
#pragma once

#include <string>

#include "stage/game_object.h"

constexpr int MAP_SIZE = 64;

enum TileCode : int {
    TILE_FLOOR = 0,
    TILE_WALL = 1,
    TILE_SEE_THROUGH = 2,
    TILE_SLIDE_RIGHT = 3,
    TILE_SLIDE_LEFT = 4,
    TILE_SLIDE_UP = 5,
    TILE_SLIDE_DOWN = 6,
};

extern int tileMap[MAP_SIZE][MAP_SIZE];      // [row][col]
extern int obstacleMap[MAP_SIZE][MAP_SIZE];  // [row][col]
extern int stageObjectCount;
extern int enemiesLeft;
extern GameObject* playerObject;
extern GameObject* sealedDoor;
extern GameObject* retrySnapshot;  // stageObjectCount records

// Empty after a clean read. A reader that meets a file it cannot open or
// read to its end, anything but a regular file (a folder, a named pipe, a
// device), a file larger than any stage's, or an object file without a
// PLAYER record, sets it to a short English message naming the file (the
// first fault met is kept); the stage load clears it before reading and
// checks it after.
extern std::string stageFileError;

// A file that cannot be opened or read reads as an empty one: every cell 0.
// Every read names its slips in Log.txt, the retry's too (it reads the
// obstacle map again, which may have changed): a line shorter than 64 cells
// or a file of fewer than 64 lines, whose missing cells read 0, a cell that
// holds no digit, a line longer than the reader takes, whose rest fills the
// rows below, and what falls past the 64th row.
void ReadGridFile(int grid[MAP_SIZE][MAP_SIZE], const char* path);
// A file that cannot be opened or read, or one without a PLAYER record,
// leaves the stage with no objects at all: empty list, no player, no counts.
// A record whose kind is no keyword, more than one PLAYER record, a line
// longer than the reader takes and a file that ends anywhere inside a record
// are read as ever and named in Log.txt.
void LoadObjectFile(const char* path);
void LinkObjectsAndSnapshot();

// The stage's references to its own objects: the player, the sealed door, the
// barricades and the count of enemies. The load and the retry alike clear
// them before the stage's objects are made and note each object as it is made.
void ClearStageReferences();
void NoteStageReference(GameObject* record);
