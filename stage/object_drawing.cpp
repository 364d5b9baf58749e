#include "stage/object_drawing.h"

#include <cmath>

#include "shell/asset_slots.h"
#include "shell/trig_tables.h"
#include "stage/world_drawing.h"

DrawFunction drawKindTable[DRAW_KIND_COUNT] = {
    DrawStatic,          // DRAW_STATIC
    DrawAnimated,        // DRAW_ANIMATED
    DrawFacingAnimated,  // DRAW_FACING_ANIMATED
    DrawPlayer,          // DRAW_PLAYER
    DrawOrbitWide,       // DRAW_ORBIT_WIDE
    DrawOrbitNarrow,     // DRAW_ORBIT_NARROW
};

namespace {

constexpr int KEY_ICON_CELL = 7;
constexpr int PLAYER_SCREEN_X = 300;
constexpr int PLAYER_SCREEN_Y = 220;

void DrawAt(const GameObject* object, int cell) {
    if (object->frames == nullptr) return;
    DrawImage(CameraX(object->x), CameraY(object->y), object->frames[cell], object->transparent ? 1 : 0);
}

// A key carrier shows the key 20 pixels up and left of its own picture.
void DrawKeyIcon(const GameObject* object) {
    if (!object->hasKey) return;
    DrawImage(CameraX(object->x - 20), CameraY(object->y - 20), imgItem[KEY_ICON_CELL], 1);
}

// The facing restarts the tick so a turning walker keeps its frame; the
// test comes before the drawing, so each frame shows animPeriod + 1 calls.
int StepFacingAnimation(GameObject* object) {
    if (object->facing != object->prevFacing) object->animTick = 0;
    if (object->animTick > object->animPeriod) {
        object->animFrame = (object->animFrame + 1) % 2;
        object->animTick = 0;
    }
    return object->facing * 2 + object->animFrame;
}

void FinishFacingAnimation(GameObject* object) {
    object->animTick += 1;
    object->prevFacing = object->facing;
}

void DrawOrbit(GameObject* object, float step, double radius) {
    // The angle is kept in single precision, exact for whole-degree steps.
    object->orbitAngle = std::fmod(static_cast<float>(object->orbitAngle) + step, 360.0f);
    int degree = static_cast<int>(object->orbitAngle);
    if (degree < 0 || degree >= 360) degree = 0;
    object->orbitX = object->x + radius * cosineTable[degree];
    object->orbitY = object->y + radius * sineTable[degree];
    if (object->frames == nullptr) return;
    DrawImage(CameraX(object->orbitX), CameraY(object->orbitY), object->frames[0], 1);
}

}  // namespace

void DrawStatic(GameObject* object) {
    DrawAt(object, 0);
    DrawKeyIcon(object);
}

void DrawAnimated(GameObject* object) {
    DrawAt(object, object->animFrame);
    object->animTick += 1;
    if (object->animTick > object->animPeriod) {
        object->animTick = 0;
        object->animFrame += 1;
        if (object->animFrame > object->animLastFrame) {
            // An effect ends after its last cell has been shown; the pass
            // over the list must not touch the released record again.
            if (object->kind >= EFFECT_PICKUP) {
                RemoveObject(object);
                AbortObjectIteration();
                return;
            }
            object->animFrame = 0;
        }
    }
    DrawKeyIcon(object);
}

void DrawFacingAnimated(GameObject* object) {
    const int cell = StepFacingAnimation(object);
    DrawAt(object, cell);
    FinishFacingAnimation(object);
    DrawKeyIcon(object);
}

void DrawPlayer(GameObject* object) {
    if (object->state == STATE_GONE) {
        object->prevFacing = object->facing;
        return;
    }
    const int cell = StepFacingAnimation(object);
    if (object->frames != nullptr) {
        DrawImage(PLAYER_SCREEN_X, PLAYER_SCREEN_Y, object->frames[cell], object->transparent ? 1 : 0);
    }
    FinishFacingAnimation(object);
}

void DrawOrbitWide(GameObject* object) { DrawOrbit(object, 4.0f, 80.0); }

void DrawOrbitNarrow(GameObject* object) { DrawOrbit(object, 8.0f, 40.0); }
