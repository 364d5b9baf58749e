/*
 * Starts the game and returns RunProgram's result as the process's exit code.
 */
#include "game/program.h"

int main() { return RunProgram(); }
