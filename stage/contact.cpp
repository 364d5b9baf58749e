// Touching enemies: defeat with the matching weapon, the hit that loses the
// stage, the key passing to the player, the seal breaking with the last
// defeat, and the knock-away flight off the field.
#include "stage/contact.h"

#include <cmath>

#include "shell/asset_slots.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "stage/map_cells.h"
#include "stage/stage_files.h"
#include "stage/stage_scenes.h"

namespace {

constexpr double CONTACT_DISTANCE = 25.0;
// Stage 12 opens its hidden way out once seven enemies are left.
constexpr int HIDDEN_WARP_STAGE = 12;
constexpr int HIDDEN_WARP_ENEMIES_LEFT = 7;
// A flight is over once it falls this fast: 116 to 124 frames after launch,
// thousands of pixels below the field.
constexpr double FLIGHT_END_VY = 127.0;

void Play(SoundHandle handle) { PlaySoundHandle(handle, PLAY_BACKGROUND, 1); }

// The held weapon or key overlay taken out of the list. The key flag is left
// alone: the key itself is only ever given up at a locked door.
void DropItemOverlay(GameObject* holder) {
    if (holder->heldItem == nullptr) return;
    holder->weaponCode = -1;
    RemoveObject(holder->heldItem);
    holder->heldItem = nullptr;
}

void DropShoesOverlay(GameObject* holder) {
    if (holder->heldShoes == nullptr) return;
    holder->shoesCode = -1;
    RemoveObject(holder->heldShoes);
    holder->heldShoes = nullptr;
}

// The still warp at column 16, row 19 that leads to column 16, row 15.
void MakeHiddenWarp() {
    GameObject* warp = ResetObject();
    warp->kind = WORP1;
    warp->x = 640;
    warp->y = 760;
    warp->warpX = 640;
    warp->warpY = 600;
    warp->drawKind = DRAW_STATIC;
    warp->behavior = BEHAVE_GIMMICK;
    warp->layer = LAYER_GIMMICK;
    warp->frames = &imgWorp1;
    warp->transparent = true;
    InsertObjectByLayer(warp);
}

// The seal stays shut on the map until the last enemy falls; a door placed
// off the field has no cell to open.
void OpenSealedDoor() {
    if (sealedDoor == nullptr) return;
    SpawnEffect(DOOR0_OPEN, sealedDoor->x, sealedDoor->y);
    const int col = static_cast<int>(sealedDoor->x) / 40;
    const int row = static_cast<int>(sealedDoor->y) / 40;
    if (CellInMap(col, row)) obstacleMap[row][col] = 0;
    RemoveObject(sealedDoor);
    sealedDoor = nullptr;
}

}  // namespace

double ObjectDistance(const GameObject* a, const GameObject* b) {
    return std::sqrt((a->x - b->x) * (a->x - b->x) + (a->y - b->y) * (a->y - b->y));
}

void CheckEnemyContact(GameObject* enemy) {
    GameObject* player = playerObject;
    if (player == nullptr || player->state != STATE_ACTIVE) return;
    if (ObjectDistance(player, enemy) >= CONTACT_DISTANCE) return;

    if (enemy->kind == player->weaponCode + 14) {
        Play(soundHandles[SE_ATACK]);
        SpawnEffect(EFFECT_HIT, player->x, player->y);
        // The weapon is spent before the key is offered, so a key carrier
        // beaten by hand always gives its key.
        DropItemOverlay(player);
        player->weaponCode = -1;
        TakeKeyFromEnemy(enemy);
        DefeatEnemy(enemy);
        if (currentStage == HIDDEN_WARP_STAGE && enemiesLeft == HIDDEN_WARP_ENEMIES_LEFT) MakeHiddenWarp();
        return;
    }

    Play(soundHandles[SE_DAMAGE]);
    Play(player->voice);
    SpawnEffect(EFFECT_HIT, enemy->x, enemy->y);
    DropItemOverlay(player);
    DropShoesOverlay(player);
    StartKnockAway(player);
    player->state = STATE_KNOCKED_AWAY;
    currentScene = SCENE_GAME_OVER;
}

void TakeKeyFromEnemy(GameObject* enemy) {
    GameObject* player = playerObject;
    if (player == nullptr || player->hasKey || player->heldItem != nullptr || !enemy->hasKey) return;
    Play(soundHandles[SE_KEY_GET]);
    Play(soundHandles[SE_ITEM_GET]);
    SpawnEffect(EFFECT_PICKUP, player->x, player->y);
    player->hasKey = true;
    // The enemy keeps its flag, so its key icon flies off with it.
    GameObject* key = ResetObject();
    key->drawKind = DRAW_ORBIT_WIDE;
    key->behavior = BEHAVE_FOLLOW_OWNER;
    key->layer = LAYER_PLAYER;
    key->frames = &imgItem[7];
    key->owner = player;
    player->heldItem = key;
    InsertObjectByLayer(key);
}

void DefeatEnemy(GameObject* enemy) {
    Play(enemy->voice);
    enemy->state = STATE_KNOCKED_AWAY;
    StartKnockAway(enemy);
    enemiesLeft -= 1;
    if (enemiesLeft != 0) return;

    Play(voiceHandles[VOICE_ALL_DEFEATED]);
    OpenSealedDoor();
    // A stage already lost or cleared in this pass (or a deflected fireball
    // landing after the player has fallen) keeps its ending; the seal still
    // breaks for the world behind it.
    if (currentScene == SCENE_GAME_OVER || currentScene == SCENE_STAGE_CLEAR) return;
    currentScene = SCENE_SEAL_BROKEN;
    sceneFrames = 0;
}

void DropHeldItem(GameObject* self) { DropItemOverlay(self); }

void StartKnockAway(GameObject* self) {
    // Three draws, always in this order: side, sideways speed, upward speed.
    const int side = GetRandomUpTo(1000);
    const int sideways = GetRandomUpTo(10);
    self->flightVx0 = side > 500 ? 5.5 + sideways : -5.5 - sideways;
    const int upward = GetRandomUpTo(10);
    self->flightVy0 = -15.5 - upward;
    self->flightFrame = 0;
    self->flightAx = 0;
    self->flightAy = 1.2345;
}

void StepKnockAway(GameObject* self) {
    // The velocity comes from the frame count each time, never summed, so
    // every flight of the same launch lands on the same pixels.
    const int t = self->flightFrame;
    self->vx = t * self->flightAx + self->flightVx0;
    self->vy = t * self->flightAy + self->flightVy0;
    if (self->vy >= FLIGHT_END_VY) {
        self->state = STATE_GONE;
        self->vx = 0;
        self->vy = 0;
        return;
    }
    self->flightFrame = t + 1;
    self->x += self->vx;
    self->y += self->vy;
}
