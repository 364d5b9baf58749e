// The program from the start-up question to shutdown.
#pragma once

// The process's exit code: 0, or -1 when the kit cannot start.
int RunProgram();

// Everything that is zero (or first) at program start, so a second run in the
// same process starts as the first did.
void ResetProgramState();
