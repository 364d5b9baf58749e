// The behaviour table, written out in BehaviorKind order.
#include "stage/behaviors.h"

BehaviorFunction behaviorTable[BEHAVIOR_KIND_COUNT] = {
    BehaveHorizontalPatrol,  // BEHAVE_HORIZONTAL_PATROL
    BehaveVerticalPatrol,    // BEHAVE_VERTICAL_PATROL
    BehaveWanderer,          // BEHAVE_WANDERER
    BehaveChaser,            // BEHAVE_CHASER
    BehaveBouncer,           // BEHAVE_BOUNCER
    BehaveHomer,             // BEHAVE_HOMER
    BehaveShooter,           // BEHAVE_SHOOTER
    BehavePlayer,            // BEHAVE_PLAYER
    BehaveNothing,           // BEHAVE_NOTHING
    BehaveGimmick,           // BEHAVE_GIMMICK
    BehaveEffectDrift,       // BEHAVE_EFFECT_DRIFT
    BehaveNothing,           // BEHAVE_UNUSED
    BehaveFollowOwner,       // BEHAVE_FOLLOW_OWNER
    BehaveFireball,          // BEHAVE_FIREBALL
};

// An explosion stays put until its animation removes it.
void BehaveNothing(GameObject*) {}
