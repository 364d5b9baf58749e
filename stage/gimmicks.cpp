// The stage's still objects: the locked door, the opened seal, warps, the
// weapons and stone shoes lying on the floor, and the stairs; and the small
// behaviours of what only goes along with others (effects, held items).
#include <cmath>

#include "shell/asset_slots.h"
#include "shell/frame_loop.h"
#include "stage/behaviors.h"
#include "stage/contact.h"
#include "stage/map_cells.h"
#include "stage/path_search.h"
#include "stage/stage_files.h"

namespace {

constexpr double SEAL_REACH = 39.0;
constexpr double PICKUP_REACH = 20.0;
constexpr double STAIRS_REACH = 5.0;

void Play(SoundId sound) { PlaySoundHandle(soundHandles[sound], PLAY_BACKGROUND, 1); }

int CellOf(double position) { return static_cast<int>(std::floor(position / 40.0)); }

bool IsWeapon(int kind) { return kind >= ITEM00 && kind <= ITEM06; }

// Whether the player presses against the door from one of its four sides: it
// faces the door or pushes toward it (a diagonal push counts for both of its
// sides), and the door is the next cell over from the player's centre.
bool PushesAgainstDoor(const GameObject* player, const GameObject* door) {
    const int col = CellOf(player->x + 20);
    const int row = CellOf(player->y + 20);
    const int doorCol = CellOf(door->x);
    const int doorRow = CellOf(door->y);
    const int d = player->direction;
    const bool up = player->facing == FACE_UP || d == DIR_UP_LEFT || d == DIR_UP || d == DIR_UP_RIGHT;
    const bool down = player->facing == FACE_DOWN || d == DIR_DOWN_LEFT || d == DIR_DOWN || d == DIR_DOWN_RIGHT;
    const bool left = player->facing == FACE_LEFT || d == DIR_UP_LEFT || d == DIR_LEFT || d == DIR_DOWN_LEFT;
    const bool right = player->facing == FACE_RIGHT || d == DIR_UP_RIGHT || d == DIR_RIGHT || d == DIR_DOWN_RIGHT;
    return (up && doorCol == col && doorRow == row - 1) || (down && doorCol == col && doorRow == row + 1) ||
           (left && doorCol == col - 1 && doorRow == row) || (right && doorCol == col + 1 && doorRow == row);
}

// The key is spent: the door's cell opens for walking and for the chasers'
// plans. A door placed off the field has no cell to open.
void OpenLockedDoor(GameObject* door, GameObject* player) {
    Play(SE_KEY);
    Play(SE_DOOR);
    player->hasKey = false;
    const int col = CellOf(door->x);
    const int row = CellOf(door->y);
    if (CellInMap(col, row)) {
        obstacleMap[row][col] = 0;
        if (pathGrid != nullptr) pathGrid[row * PATH_GRID_SIDE + col].cost = 0;
    }
    RemoveObject(door);
    AbortObjectIteration();
    if (player->heldItem != nullptr) {
        RemoveObject(player->heldItem);
        player->heldItem = nullptr;
    }
    player->blocked = 0;
}

// The warp carries the player off alone; a slide it was riding ends here,
// or it would go on from the destination toward its old target, through
// walls or back across the map.
void Warp(const GameObject* warp, GameObject* player) {
    Play(SE_WORP);
    SpawnEffect(EFFECT_WARP, warp->warpX, warp->warpY);
    player->x = warp->warpX;
    player->y = warp->warpY;
    if (player->slide >= TILE_SLIDE_RIGHT && player->slide <= TILE_SLIDE_DOWN && player->heldShoes == nullptr) {
        player->slide = 0;
    }
}

// The floor item becomes the overlay circling the player: a copy of it in the
// player's layer. Taking it ends the pass, since the item is gone.
void PickUp(GameObject* item, GameObject* player, int drawKind, GameObject*& slot, int& code) {
    Play(SE_ITEM_GET);
    SpawnEffect(EFFECT_PICKUP, player->x, player->y);
    code = item->kind - 5;
    GameObject* held = CopyObject(item);
    held->drawKind = drawKind;
    held->behavior = BEHAVE_FOLLOW_OWNER;
    held->layer = LAYER_PLAYER;
    held->owner = player;
    slot = held;
    RemoveObject(item);
    InsertObjectByLayer(held);
    AbortObjectIteration();
}

}  // namespace

void BehaveGimmick(GameObject* self) {
    GameObject* player = playerObject;
    if (player == nullptr || player->state != STATE_ACTIVE) return;

    if (self->kind == DOOR1) {
        // The locked door opens at any distance, only to a blocked player
        // with the key pressing against it.
        if (player->blocked == 1 && player->hasKey && PushesAgainstDoor(player, self)) OpenLockedDoor(self, player);
        return;
    }

    const double distance = ObjectDistance(player, self);
    if (self->kind == DOOR0_OPEN) {
        if (distance < SEAL_REACH) {
            Play(SE_DOOR);
            RemoveObject(self);
            AbortObjectIteration();
        }
        return;
    }
    if (distance >= PICKUP_REACH) return;

    if (self->kind == WORP0 || self->kind == WORP1) {
        Warp(self, player);
    } else if (IsWeapon(self->kind)) {
        // One weapon at a time, and none beside the key.
        if (!player->hasKey && player->weaponCode == -1) {
            PickUp(self, player, DRAW_ORBIT_WIDE, player->heldItem, player->weaponCode);
        }
    } else if (self->kind == ITEM08) {
        if (player->shoesCode == -1) PickUp(self, player, DRAW_ORBIT_NARROW, player->heldShoes, player->shoesCode);
    } else if (self->kind == STAIRS) {
        if (distance <= STAIRS_REACH) currentScene = SCENE_STAGE_CLEAR;
    }
}

// Effects keep their place on the screen while the camera follows the
// player.
void BehaveEffectDrift(GameObject* self) {
    if (playerObject == nullptr) return;
    self->x += playerObject->vx;
    self->y += playerObject->vy;
}

// Drawn before it follows, a held item shows where its owner was the frame
// before.
void BehaveFollowOwner(GameObject* self) {
    if (self->owner == nullptr) return;
    self->x = self->owner->x;
    self->y = self->owner->y;
}
