// The two enemies that follow the player along planned paths: the chaser,
// which hunts the active player within its sense radius, and the shooter,
// which plans around slippery floor and, with the player within its fire
// radius, stops and throws one fireball at a time instead.
#include <cmath>

#include "shell/asset_slots.h"
#include "stage/behaviors.h"
#include "stage/chase_step.h"
#include "stage/contact.h"
#include "stage/slippery_floor.h"
#include "stage/stage_files.h"

namespace {

constexpr double FIREBALL_SPEED = 8;
constexpr double FIREBALL_RANGE = 400;
// From the shooter's corner, 7 px in nearly centres the 25-px fireball on the
// 40-px box; five frames' flight further puts it 40 px out toward the player.
constexpr double FIREBALL_INSET = 7;
constexpr double FIREBALL_LEAD_FRAMES = 5;

// d is the distance from the shooter to the player, never 0 here.
void Fire(GameObject* shooter, const GameObject* player, double d) {
    const double dx = player->x - shooter->x;
    const double dy = player->y - shooter->y;
    PlaySoundHandle(soundHandles[SE_FIRE], PLAY_BACKGROUND, 1);

    GameObject* fireball = ResetObject();
    fireball->kind = FIREBALL;
    fireball->drawKind = DRAW_ANIMATED;
    fireball->behavior = BEHAVE_FIREBALL;
    fireball->animFrame = 0;
    fireball->animPeriod = 15;
    fireball->animLastFrame = 3;
    fireball->layer = LAYER_FIREBALL;
    fireball->vx = FIREBALL_SPEED * dx / d;
    fireball->vy = FIREBALL_SPEED * dy / d;
    fireball->x = shooter->x + FIREBALL_INSET + FIREBALL_LEAD_FRAMES * fireball->vx;
    fireball->y = shooter->y + FIREBALL_INSET + FIREBALL_LEAD_FRAMES * fireball->vy;
    fireball->frames = imgFire;
    fireball->fireRange = FIREBALL_RANGE;
    fireball->transparent = true;
    fireball->owner = shooter;
    shooter->fireball = fireball;
    // Its layer is above every stage object's, so the running pass draws and
    // flies it later in this same frame.
    InsertObjectByLayer(fireball);

    // Face the player along the longer axis; a tie faces sideways.
    if (std::fabs(dy) > std::fabs(dx)) {
        shooter->facing = dy < 0 ? FACE_UP : FACE_DOWN;
    } else {
        shooter->facing = dx > 0 ? FACE_RIGHT : FACE_LEFT;
    }
}

}  // namespace

void BehaveChaser(GameObject* self) {
    GameObject* player = playerObject;
    if (self->state == STATE_ACTIVE && player->state == STATE_ACTIVE) {
        if (UpdateSlide(self) == 0 && ObjectDistance(self, player) <= self->senseRadius) ChaseStep(self, false);
        CheckEnemyContact(self);
        return;
    }
    // With the player down, an active chaser freezes where it stands, even
    // in the middle of a slide.
    if (self->state == STATE_KNOCKED_AWAY) StepKnockAway(self);
}

void BehaveShooter(GameObject* self) {
    if (self->state != STATE_ACTIVE) {
        if (self->state == STATE_KNOCKED_AWAY) StepKnockAway(self);
        return;
    }
    // Only while the slippery floor carries or stops it can the player run
    // into the shooter.
    if (UpdateSlide(self) != 0) {
        CheckEnemyContact(self);
        return;
    }
    // It watches the player's position only, whatever the player's state.
    // With the player's corner on its own there is no way to aim: it holds
    // its fire and carries on as if the player were beyond its fire radius.
    const GameObject* player = playerObject;
    const double d = ObjectDistance(self, player);
    if (d <= self->fireRadius && self->fireball == nullptr && d > 0) {
        Fire(self, player, d);
        return;
    }
    if (d <= self->senseRadius && self->fireball == nullptr) ChaseStep(self, true);
}
