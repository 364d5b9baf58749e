// Stage play's globals as at program start.
#pragma once

// No objects, no stage read, no path grid, the stage scenes and the
// background as before the first stage of a run.
void ResetStageState();
