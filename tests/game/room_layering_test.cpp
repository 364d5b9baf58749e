// The house as it is meant to stand: each room includes only itself and the
// rooms below it (platform <- shell <- stage, screens <- game), and only the
// kit's own sources see SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Maps each source folder to the folders its includes may name. Each may include itself; screens
// may not see stage, and game may see all five.
const std::map<std::string, std::set<std::string>> roomsSeen = {
    {"platform", {"platform"}},
    {"shell", {"platform", "shell"}},
    {"stage", {"platform", "shell", "stage"}},
    {"screens", {"platform", "shell", "screens"}},
    {"game", {"platform", "shell", "stage", "screens", "game"}},
};

struct Include {
    std::string file;
    int line;
    std::string target;
};

std::vector<Include> IncludesOf(const fs::path& folder) {
    // Captures the path inside <> or "" on a line that starts with #include, allowing spaces
    // around the # and before the path.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> found;
    // Only the files directly in the folder are read, because directory_iterator does not descend
    // into subfolders.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".cpp" && extension != ".h") continue;
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string text; std::getline(in, text);) {
            // Line numbers start at 1, to match the file as an editor shows it.
            ++number;
            std::smatch match;
            if (std::regex_search(text, match, include)) found.push_back({entry.path().string(), number, match[1]});
        }
    }
    return found;
}

// Only a target with a slash whose first part names one of the rooms is checked. Bare names and
// other libraries' folders are skipped.
TEST(RoomLayering, EachRoomIncludesOnlyItselfAndTheRoomsBelow) {
    for (const auto& [room, seen] : roomsSeen) {
        for (const Include& include : IncludesOf(fs::path(KELVARA_SOURCE_DIR) / room)) {
            const size_t slash = include.target.find('/');
            if (slash == std::string::npos) continue;
            const std::string target = include.target.substr(0, slash);
            if (!roomsSeen.count(target)) continue;  // a library's own folder
            EXPECT_TRUE(seen.count(target)) << include.file << ":" << include.line << " includes " << include.target;
        }
    }
}

// A target starting with SDL, bare or in a folder, is allowed only in a .cpp file in platform; a
// header there that included SDL would fail.
TEST(RoomLayering, OnlyTheKitsSourcesIncludeSdl) {
    for (const auto& [room, seen] : roomsSeen) {
        for (const Include& include : IncludesOf(fs::path(KELVARA_SOURCE_DIR) / room)) {
            if (include.target.rfind("SDL", 0) != 0) continue;
            const bool kitSource = room == "platform" && fs::path(include.file).extension() == ".cpp";
            EXPECT_TRUE(kitSource) << include.file << ":" << include.line << " includes " << include.target;
        }
    }
}

}  // namespace
