// The record of everything that lives on a stage, and the layered list that
// the stage scenes draw and run every frame.
#pragma once

#include <list>
#include <vector>

#include "platform/kit.h"

struct TileCoord {
    int col = 0;
    int row = 0;
};

enum ObjectKind : int {
    STAIRS = 0,
    WORP0 = 1,
    WORP1 = 2,
    DOOR0 = 3,
    DOOR0_OPEN = 4,
    DOOR1 = 5,
    ITEM00 = 6,
    ITEM01 = 7,
    ITEM02 = 8,
    ITEM03 = 9,
    ITEM04 = 10,
    ITEM05 = 11,
    ITEM06 = 12,
    ITEM08 = 14,  // stone shoes; kind 13 (the key icon's cell) is never made
    ENEMY00 = 15,
    ENEMY01 = 16,
    ENEMY02 = 17,
    ENEMY03 = 18,
    ENEMY04 = 19,
    ENEMY05 = 20,
    ENEMY06 = 21,
    BARRICADE = 22,
    PLAYER = 23,
    FIREBALL = 24,
    EFFECT_PICKUP = 25,
    EFFECT_HIT = 26,
    EFFECT_WARP = 27,
    EFFECT_EXPLOSION = 28,
};

enum DrawKind : int {
    DRAW_STATIC = 0,
    DRAW_ANIMATED = 1,
    DRAW_FACING_ANIMATED = 2,
    DRAW_PLAYER = 3,
    DRAW_ORBIT_WIDE = 4,
    DRAW_ORBIT_NARROW = 5,
    DRAW_KIND_COUNT = 6,
};

enum BehaviorKind : int {
    BEHAVE_HORIZONTAL_PATROL = 0,
    BEHAVE_VERTICAL_PATROL = 1,
    BEHAVE_WANDERER = 2,
    BEHAVE_CHASER = 3,
    BEHAVE_BOUNCER = 4,
    BEHAVE_HOMER = 5,
    BEHAVE_SHOOTER = 6,
    BEHAVE_PLAYER = 7,
    BEHAVE_NOTHING = 8,
    BEHAVE_GIMMICK = 9,
    BEHAVE_EFFECT_DRIFT = 10,
    BEHAVE_UNUSED = 11,
    BEHAVE_FOLLOW_OWNER = 12,
    BEHAVE_FIREBALL = 13,
    BEHAVIOR_KIND_COUNT = 14,
};

// A 3 x 3 keypad read row by row.
enum Direction : int {
    DIR_UP_LEFT = 0,
    DIR_UP = 1,
    DIR_UP_RIGHT = 2,
    DIR_LEFT = 3,
    DIR_NONE = 4,
    DIR_RIGHT = 5,
    DIR_DOWN_LEFT = 6,
    DIR_DOWN = 7,
    DIR_DOWN_RIGHT = 8,
};

enum Facing : int {
    FACE_UP = 0,
    FACE_DOWN = 1,
    FACE_LEFT = 2,
    FACE_RIGHT = 3,
};

enum ObjectState : int {
    STATE_GONE = 0,
    STATE_ACTIVE = 1,
    STATE_KNOCKED_AWAY = 3,
};

enum ListLayer : int {
    LAYER_GIMMICK = 0,
    LAYER_ITEM = 1,
    LAYER_ENEMY = 2,
    LAYER_PLAYER = 3,
    LAYER_FIREBALL = 4,
    LAYER_EFFECT = 5,
};

// How a blocked move touched the wall; its values belong to the wall
// collision rules.
using WallContact = int;

struct GameObject {
    int kind = 0;
    double x = 0;
    double y = 0;
    double prevX = 0;
    double prevY = 0;
    double speed = 0;
    double vx = 0;
    double vy = 0;
    double flightVx0 = 0;
    double flightVy0 = 0;
    double flightAx = 0;
    double flightAy = 0;
    int flightFrame = 0;
    int weaponCode = 0;
    int shoesCode = 0;
    int state = 0;
    int drawKind = 0;
    int animFrame = 0;
    int animLastFrame = 0;
    int animTick = 0;
    int animPeriod = 0;
    int facing = 0;
    int prevFacing = 0;
    bool transparent = false;
    int behavior = 0;
    int direction = 0;
    int prevDirection = 0;
    int turnTick = 0;
    int layer = 0;
    bool hasKey = false;
    double warpX = 0;
    double warpY = 0;
    ImageHandle* frames = nullptr;  // the first of the record's picture handles; not owned
    SoundHandle voice = 0;
    int blocked = 0;
    WallContact wallContact = 0;
    GameObject* prev = nullptr;
    GameObject* next = nullptr;
    TileCoord tile;
    int slide = 0;
    TileCoord slideTarget;
    double senseRadius = 0;
    double fireRadius = 0;
    GameObject* heldItem = nullptr;
    GameObject* heldShoes = nullptr;
    GameObject* owner = nullptr;
    GameObject* fireball = nullptr;
    double orbitX = 0;
    double orbitY = 0;
    double orbitAngle = 0;
    int waitFrames = 0;
    double fireRange = 0;
};

extern GameObject* objectListHead;
extern GameObject* objectListTail;

// The record each stage scene's pass is drawing or running; null when no
// pass is under way or the pass has been stopped.
extern GameObject* introCursor;
extern GameObject* playCursor;
extern GameObject* flashCursor;
extern GameObject* gameOverCursor;

extern std::vector<TileCoord> lastPath;
extern std::list<GameObject*> barricadeList;

using BehaviorFunction = void (*)(GameObject*);
using DrawFunction = void (*)(GameObject*);
extern BehaviorFunction behaviorTable[BEHAVIOR_KIND_COUNT];
extern DrawFunction drawKindTable[DRAW_KIND_COUNT];

GameObject* ResetObject();                         // a new record, every field zero
GameObject* CopyObject(const GameObject* source);  // a new record with every field of source
void InsertObjectByLayer(GameObject* record);
void RemoveObject(GameObject* record);
void ReleaseObjectList();  // every record of the list released; the list empty
void AbortObjectIteration();
void SpawnEffect(int kind, double x, double y);
