/*
 * The program's entry: all work and the exit code come from RunProgram.
 */
#include "shell/frame_loop.h"

int main() { return RunProgram(); }
