// Small stages drawn in a test, read as the stage maker reads a source.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/stage-maker/stage_source.h"

// The text goes through a file named by process id, so test processes running at once do not share
// it. A reading fault fails the test, but the stage is returned anyway.
inline StageSource ReadDrawnStage(const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path path = fs::temp_directory_path() / ("drawn-stage-" + std::to_string(getpid()) + ".txt");
    std::ofstream(path) << text;
    StageSource stage;
    std::string error;
    EXPECT_TRUE(ReadStageSource(path.string(), stage, error)) << error;
    fs::remove(path);
    return stage;
}

// True when any fault contains words as a substring; false when there are no faults.
inline bool Says(const std::vector<std::string>& faults, const std::string& words) {
    return std::any_of(faults.begin(), faults.end(),
                       [&](const std::string& f) { return f.find(words) != std::string::npos; });
}
