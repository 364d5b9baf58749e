// The behaviour of each kind of record, run once per frame right after the
// record is drawn; behaviorTable holds them by BehaviorKind.
#pragma once

#include "stage/game_object.h"

void BehaveHorizontalPatrol(GameObject* self);
void BehaveVerticalPatrol(GameObject* self);
void BehaveWanderer(GameObject* self);
void BehaveChaser(GameObject* self);
void BehaveBouncer(GameObject* self);
void BehaveHomer(GameObject* self);
void BehaveShooter(GameObject* self);
void BehavePlayer(GameObject* self);
void BehaveNothing(GameObject* self);
void BehaveGimmick(GameObject* self);
void BehaveEffectDrift(GameObject* self);
void BehaveFollowOwner(GameObject* self);
void BehaveFireball(GameObject* self);
