// The object record, the layered list the stage scenes walk every frame, and
// the effect spawner.
#include "stage/game_object.h"

#include "shell/asset_slots.h"

GameObject* objectListHead = nullptr;
GameObject* objectListTail = nullptr;

GameObject* introCursor = nullptr;
GameObject* playCursor = nullptr;
GameObject* flashCursor = nullptr;
GameObject* gameOverCursor = nullptr;

std::vector<TileCoord> lastPath;
std::list<GameObject*> barricadeList;

GameObject* ResetObject() { return new GameObject{}; }

// The copy keeps its source's prev and next until it is linked in: every
// insertion (InsertObjectByLayer, the retry's rebuild) sets both links, the
// null at either end included, and the snapshot clears them.
GameObject* CopyObject(const GameObject* source) { return new GameObject(*source); }

void InsertObjectByLayer(GameObject* record) {
    const int layer = record->layer;
    if (objectListHead == nullptr) {
        record->prev = nullptr;
        record->next = nullptr;
        objectListHead = record;
        objectListTail = record;
        return;
    }
    // The head is tested before the tail, so a list still in file order (not
    // sorted by layer) places the record exactly as it always has.
    if (objectListHead->layer > layer) {
        record->prev = nullptr;
        record->next = objectListHead;
        objectListHead->prev = record;
        objectListHead = record;
        return;
    }
    if (layer >= objectListTail->layer) {
        record->prev = objectListTail;
        record->next = nullptr;
        objectListTail->next = record;
        objectListTail = record;
        return;
    }
    // Some record after the head has a higher layer: the tail at the latest.
    GameObject* above = objectListHead->next;
    while (above->layer <= layer) above = above->next;
    record->prev = above->prev;
    record->next = above;
    above->prev->next = record;
    above->prev = record;
}

void RemoveObject(GameObject* record) {
    if (record == objectListHead) {
        objectListHead = record->next;
        if (objectListHead != nullptr) {
            objectListHead->prev = nullptr;
        } else {
            objectListTail = nullptr;
        }
    } else if (record == objectListTail) {
        objectListTail = record->prev;
        objectListTail->next = nullptr;
    } else {
        record->prev->next = record->next;
        record->next->prev = record->prev;
    }
    delete record;
}

void ReleaseObjectList() {
    // Walked from the tail through prev: that link is also set while the
    // object file is still being read and the next links are not yet made.
    GameObject* record = objectListTail;
    while (record != nullptr) {
        GameObject* before = record->prev;
        delete record;
        record = before;
    }
    objectListHead = nullptr;
    objectListTail = nullptr;
}

void AbortObjectIteration() {
    introCursor = nullptr;
    playCursor = nullptr;
    flashCursor = nullptr;
    gameOverCursor = nullptr;
}

void SpawnEffect(int kind, double x, double y) {
    GameObject* effect = ResetObject();
    ImageHandle* sheet = nullptr;
    int behavior = BEHAVE_EFFECT_DRIFT;
    switch (kind) {
    case EFFECT_PICKUP: sheet = imgEffect0; break;
    case EFFECT_HIT: sheet = imgEffect1; break;
    case EFFECT_WARP: sheet = imgEffect2; break;
    case EFFECT_EXPLOSION:
        sheet = imgEffect3;
        behavior = BEHAVE_NOTHING;
        break;
    default:
        // Every other kind is the opened seal, drawn where the sealed door stood.
        effect->kind = DOOR0_OPEN;
        effect->x = x;
        effect->y = y;
        effect->frames = &imgDoor0[2];
        effect->drawKind = DRAW_STATIC;
        effect->behavior = BEHAVE_GIMMICK;
        effect->layer = LAYER_GIMMICK;
        InsertObjectByLayer(effect);
        return;
    }
    // 20 cells of 192 x 192, two frames each; the 76-pixel offset centres the
    // picture on the 40-pixel box at (x, y).
    effect->kind = kind;
    effect->x = x - 76;
    effect->y = y - 76;
    effect->frames = sheet;
    effect->drawKind = DRAW_ANIMATED;
    effect->behavior = behavior;
    effect->animFrame = 0;
    effect->animLastFrame = 19;
    effect->animPeriod = 1;
    effect->transparent = true;
    effect->layer = LAYER_EFFECT;
    InsertObjectByLayer(effect);
}
