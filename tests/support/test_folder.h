// A scratch folder the process works in while the object lives: where the
// kit's Log.txt and a test's fixture files land, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

class TestFolder {
public:
    explicit TestFolder(const std::string& prefix = "kelvara-test");
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return folder_; }
    // The repository's data/ and material/ linked in: the game as shipped.
    void LinkShippedGame() const;

private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
};
