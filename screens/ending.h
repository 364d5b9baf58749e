// The ending after the twelfth stage: the credits.
#pragma once

void SceneEnding();
