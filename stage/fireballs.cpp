// The shooter's fireball: its flight and its four endings. It hits the
// player, unless the player holds the shooter's weapon, which sends it back
// the way the player faces; it breaks a barricade, the only thing that can;
// it defeats its own shooter; or it runs out of range.
#include <cmath>

#include "shell/asset_slots.h"
#include "shell/frame_loop.h"
#include "stage/behaviors.h"
#include "stage/contact.h"
#include "stage/path_search.h"
#include "stage/stage_files.h"

namespace {

constexpr double FIREBALL_SPEED = 8;
constexpr double FIREBALL_RANGE = 400;
constexpr double HIT_DISTANCE = 15;
constexpr double REFLECT_DISTANCE = 25;
constexpr double BURST_DISTANCE = 35;  // barricades and the own shooter
constexpr double TILE_SIZE = 40;

bool HoldsItem06(const GameObject* player) { return player->heldItem != nullptr && player->heldItem->kind == ITEM06; }

// The fireball is released here and the pass over the list ends for this
// frame: nothing may touch it afterwards.
void ExplodeFireball(GameObject* fireball) {
    PlaySoundHandle(soundHandles[SE_EXPLOSION], PLAY_BACKGROUND, 1);
    SpawnEffect(EFFECT_EXPLOSION, fireball->x, fireball->y);
    fireball->owner->fireball = nullptr;
    RemoveObject(fireball);
    AbortObjectIteration();
}

void HitPlayer(GameObject* fireball, GameObject* player) {
    // The hit effect bursts where the fireball did, after it in the list.
    const double x = fireball->x;
    const double y = fireball->y;
    ExplodeFireball(fireball);
    PlaySoundHandle(player->voice, PLAY_BACKGROUND, 1);
    SpawnEffect(EFFECT_HIT, x, y);
    // Unlike a hit by contact, the player flies off with all it holds.
    StartKnockAway(player);
    player->state = STATE_KNOCKED_AWAY;
    currentScene = SCENE_GAME_OVER;
}

// The weapon is used up; the fireball, renewed, leaves one tile ahead of the
// player the way the player faces, still its shooter's.
void Reflect(GameObject* fireball, GameObject* player) {
    PlaySoundHandle(soundHandles[SE_REFLEX], PLAY_BACKGROUND, 1);
    DropHeldItem(player);
    fireball->fireRange = FIREBALL_RANGE;
    fireball->x = player->x + 7;
    fireball->y = player->y + 7;
    switch (player->facing) {
    case FACE_UP:
        fireball->y -= TILE_SIZE;
        fireball->vx = 0;
        fireball->vy = -FIREBALL_SPEED;
        break;
    case FACE_DOWN:
        fireball->y += TILE_SIZE;
        fireball->vx = 0;
        fireball->vy = FIREBALL_SPEED;
        break;
    case FACE_LEFT:
        fireball->x -= TILE_SIZE;
        fireball->vx = -FIREBALL_SPEED;
        fireball->vy = 0;
        break;
    case FACE_RIGHT:
        fireball->x += TILE_SIZE;
        fireball->vx = FIREBALL_SPEED;
        fireball->vy = 0;
        break;
    }
}

// The first barricade in reach, in file order, breaks; its cell opens for
// walking and for the chasers' paths. True when one broke.
bool BreakBarricade(GameObject* fireball) {
    for (auto entry = barricadeList.begin(); entry != barricadeList.end(); ++entry) {
        GameObject* barricade = *entry;
        if (ObjectDistance(barricade, fireball) >= BURST_DISTANCE) continue;
        ExplodeFireball(fireball);
        PlaySoundHandle(soundHandles[SE_BREAK], PLAY_BACKGROUND, 1);
        // The cell by whole-number division of the truncated position,
        // worked out in double precision so that a barricade placed far
        // outside the field cannot overflow; outside the maps nothing is written.
        const double col = std::trunc(barricade->x / TILE_SIZE);
        const double row = std::trunc(barricade->y / TILE_SIZE);
        if (col >= 0 && col < MAP_SIZE && row >= 0 && row < MAP_SIZE) {
            const int c = static_cast<int>(col);
            const int r = static_cast<int>(row);
            obstacleMap[r][c] = 0;
            if (pathGrid != nullptr) pathGrid[r * PATH_GRID_SIDE + c].cost = 0;
        }
        RemoveObject(barricade);
        barricadeList.erase(entry);
        return true;
    }
    return false;
}

}  // namespace

void BehaveFireball(GameObject* self) {
    // It flies over everything: walls, obstacles and slippery floor alike.
    self->x += self->vx;
    self->y += self->vy;
    self->fireRange -= FIREBALL_SPEED;
    if (self->fireRange <= 0) {
        // Spent: it simply vanishes, with no sound and no burst.
        self->owner->fireball = nullptr;
        RemoveObject(self);
        AbortObjectIteration();
        return;
    }

    // Only an active player is hit or sends it back.
    GameObject* player = playerObject;
    if (player->state == STATE_ACTIVE) {
        const double d = ObjectDistance(player, self);
        if (d < HIT_DISTANCE && !HoldsItem06(player)) {
            HitPlayer(self, player);
            return;
        }
        if (d < REFLECT_DISTANCE && HoldsItem06(player)) {
            Reflect(self, player);
            return;
        }
    }

    if (BreakBarricade(self)) return;

    // Its own fireball is the only thing that fells a shooter on firm ground.
    GameObject* shooter = self->owner;
    if (shooter->state == STATE_ACTIVE && ObjectDistance(shooter, self) < BURST_DISTANCE) {
        TakeKeyFromEnemy(shooter);
        DefeatEnemy(shooter);
        ExplodeFireball(self);
    }
}
