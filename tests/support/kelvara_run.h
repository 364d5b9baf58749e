// Running this build's kelvara-run, the game headless on an input script, as
// a program of its own.
#pragma once

#include <filesystem>
#include <string>

struct RunResult {
    int status;  // the exit code; -1 when it did not exit normally
    std::string out, err;
};

// kelvara-run --dir dir --script (the script written to scratch/script.txt)
// with further options (already quoted), on SDL's dummy drivers. Its output
// and error text pass through scratch/out.txt and scratch/err.txt.
RunResult RunKelvaraRun(const std::filesystem::path& dir, const std::string& script, const std::string& options,
                        const std::filesystem::path& scratch);

// The whole file as bytes; empty when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path);

// A test's name for a script file: "whole-game.txt" becomes "wholegame".
std::string ScriptTestName(const std::string& file);
