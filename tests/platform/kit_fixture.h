// A headless kit started per test in a folder of its own, where Log.txt and
// fixture files land; with helpers that write small fixture pictures.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_control.h"

class KitTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvara-kit-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        ResetKitStartOptions();
        ConfigureKitStart(Options());
        ASSERT_EQ(InitializeKit(), 0);
    }
    void TearDown() override {
        ShutdownKit();
        ResetKitStartOptions();
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
    }
    virtual KitStartOptions Options() {
        KitStartOptions options;
        options.headless = true;
        options.virtualClock = true;
        options.scriptedInput = true;
        options.randomSeed = 1;
        return options;
    }

    // The lines of Log.txt so far.
    std::vector<std::string> LogLines() const {
        std::ifstream in(folder + "/Log.txt");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // A picture of width x height from RGBA pixels (channels 4), RGB (3) or grey (1).
    std::string WritePicture(const std::string& name, int width, int height, const std::vector<uint8_t>& pixels,
                             int channels) {
        std::string path = folder + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_EQ(WritePngFile(path.c_str(), width, height, pixels.data(), channels), 0);
        return path;
    }

    // A copy of a file with only the first `keep` part of its bytes: a file
    // cut short.
    static std::string CutCopy(const std::string& from, const std::string& to, double keep) {
        std::ifstream in(from, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(to, std::ios::binary) << bytes.substr(0, size_t(bytes.size() * keep));
        return to;
    }

    std::string folder;
    std::filesystem::path previous;
};
