// The six ways an object of the stage is drawn, chosen by its drawKind
// through drawKindTable. Drawing also advances animations, turns the
// overlays of held items and retires finished effects.
#pragma once

#include "stage/game_object.h"

void DrawStatic(GameObject* object);
void DrawAnimated(GameObject* object);
void DrawFacingAnimated(GameObject* object);
void DrawPlayer(GameObject* object);
void DrawOrbitWide(GameObject* object);
void DrawOrbitNarrow(GameObject* object);
