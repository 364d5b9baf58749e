/*
 * The constructor makes a uniquely named temporary folder and moves the process's working folder
 * into it. The destructor moves back and deletes the folder, so these objects must end in the
 * reverse order of their creation.
 */
#include "support/test_folder.h"

#include <stdlib.h>

#include <stdexcept>

namespace fs = std::filesystem;

TestFolder::TestFolder(const std::string& prefix) {
    std::string pattern = (fs::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder for " + prefix);
    folder_ = pattern;
    previous_ = fs::current_path();
    fs::current_path(folder_);
}

TestFolder::~TestFolder() {
    std::error_code ignored;
    // Moves out of the folder before removing it, with errors ignored so the destructor cannot
    // throw.
    fs::current_path(previous_, ignored);
    fs::remove_all(folder_, ignored);
}

void TestFolder::LinkShippedGame() const {
    fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "data", folder_ / "data");
    fs::create_directory_symlink(fs::path(KELVARA_SOURCE_DIR) / "material", folder_ / "material");
}
