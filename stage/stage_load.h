// Entering a stage from its three files, and the retry that rebuilds it
// from the snapshot taken at load.
#pragma once

void SceneStageLoad();
void CheckRetry();
