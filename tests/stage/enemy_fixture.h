// An object list built in the test on an open 64 x 64 field, for the enemy
// and fireball rules run one behaviour at a time: the player, enemies,
// barricades and held items placed by hand.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "shell/frame_loop.h"
#include "shell/shell_reset.h"
#include "stage/game_object.h"
#include "stage/path_search.h"
#include "stage/stage_files.h"
#include "stage/stage_reset.h"

class EnemyListTest : public ::testing::Test {
protected:
    // Both resets come first, so each test starts from empty shell and stage state, and the path
    // grid is built on an empty field.
    void SetUp() override {
        ResetShellState();
        ResetStageState();
        BuildPathGrid();
        // 9 rather than the count of enemies added, so a few defeats in a test stay short of zero.
        enemiesLeft = 9;
        currentScene = SCENE_PLAY;
        player = Add(PLAYER, 400, 400, LAYER_PLAYER, BEHAVE_PLAYER);
        player->weaponCode = -1;
        player->shoesCode = -1;
        // The global the enemy rules read to find the player.
        playerObject = player;
    }

    void TearDown() override { ResetStageState(); }

    // Unlike the contact fixture, the caller gives the layer and behaviour; the enemy count is not
    // touched.
    static GameObject* Add(int kind, double x, double y, int layer, int behavior) {
        GameObject* record = ResetObject();
        record->kind = kind;
        record->x = x;
        record->y = y;
        // The 40 px cell by integer division; a negative coordinate truncates toward zero.
        record->tile = TileCoord{static_cast<int>(x) / 40, static_cast<int>(y) / 40};
        record->layer = layer;
        record->behavior = behavior;
        record->state = STATE_ACTIVE;
        InsertObjectByLayer(record);
        return record;
    }

    static GameObject* AddShooter(double x, double y, double fireRadius, double senseRadius) {
        // Speed 1.5 and facing down are fixed; only the two radii vary by test.
        GameObject* shooter = Add(ENEMY06, x, y, LAYER_ENEMY, BEHAVE_SHOOTER);
        shooter->speed = 1.5;
        shooter->fireRadius = fireRadius;
        shooter->senseRadius = senseRadius;
        shooter->facing = FACE_DOWN;
        return shooter;
    }

    static GameObject* AddBarricade(double x, double y) {
        GameObject* barricade = Add(BARRICADE, x, y, LAYER_ENEMY, BEHAVE_GIMMICK);
        // Also listed in barricadeList, where rules that scan barricades look for them.
        barricadeList.push_back(barricade);
        return barricade;
    }

    // A fireball of the owner's, flying (vx, vy) from (x, y).
    static GameObject* AddFireball(GameObject* owner, double x, double y, double vx, double vy) {
        GameObject* fireball = Add(FIREBALL, x, y, LAYER_FIREBALL, BEHAVE_FIREBALL);
        fireball->state = STATE_GONE;
        fireball->vx = vx;
        fireball->vy = vy;
        fireball->fireRange = 400;
        fireball->owner = owner;
        // The link runs both ways: the owner finds its fireball and the fireball finds its owner.
        owner->fireball = fireball;
        return fireball;
    }

    // The player holds an item overlay of this kind (0 for the key).
    void Hold(int kind) {
        GameObject* item = Add(kind, player->x, player->y, LAYER_PLAYER, BEHAVE_FOLLOW_OWNER);
        item->owner = player;
        player->heldItem = item;
        // Only ITEM00..ITEM06 set a weapon code, with the same offset of 5; other kinds leave it
        // at -1.
        if (kind >= ITEM00 && kind <= ITEM06) player->weaponCode = kind - 5;
        // Kind 0 stands for the key and also sets the flag.
        if (kind == 0) player->hasKey = true;
    }

    // Walks the list from its head, so a record released from the list reads as false.
    static bool Listed(const GameObject* record) {
        for (const GameObject* r = objectListHead; r != nullptr; r = r->next) {
            if (r == record) return true;
        }
        return false;
    }

    // Returned in list order, that is, by layer.
    static std::vector<GameObject*> OfKind(int kind) {
        std::vector<GameObject*> found;
        for (GameObject* r = objectListHead; r != nullptr; r = r->next) {
            if (r->kind == kind) found.push_back(r);
        }
        return found;
    }

    GameObject* player = nullptr;
};
