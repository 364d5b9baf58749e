// File names as the game spells them ("./Material/SE/..." beside
// "./material/graphic/...") on a file system that tells case apart.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>

#include "platform/kit_internal.h"

namespace kit {

namespace {

bool Exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The entry of folder whose name equals name but for case; the first in
// name order when several do, so the choice does not depend on the disk.
bool FindIgnoringCase(const std::string& folder, const std::string& name, std::string* found) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return false;
    bool any = false;
    while (dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name.c_str()) != 0) continue;
        if (!any || std::string(entry->d_name) < *found) *found = entry->d_name;
        any = true;
    }
    ::closedir(dir);
    return any;
}

}  // namespace

std::string ResolvePath(const char* path) {
    if (!path) return "";
    std::string original(path);
    if (original.empty() || Exists(original)) return original;
    std::string resolved = original[0] == '/' ? "/" : "";
    size_t at = original[0] == '/' ? 1 : 0;
    while (at <= original.size()) {
        size_t slash = original.find('/', at);
        if (slash == std::string::npos) slash = original.size();
        std::string part = original.substr(at, slash - at);
        at = slash + 1;
        if (part.empty()) continue;
        std::string joined = resolved + part;
        std::string match;
        if (part != "." && part != ".." && !Exists(joined)) {
            if (!FindIgnoringCase(resolved, part, &match)) return original;
            joined = resolved + match;
        }
        resolved = joined;
        if (slash < original.size()) resolved += '/';
    }
    return resolved;
}

// In one read where the file's size is known: the music is read whole (to
// check it is not cut short) in the frame that starts it.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    struct stat info;
    size_t have = 0;
    // One byte beyond the size, to meet the end of a file that has grown.
    bytes.resize(::fstat(fileno(file), &info) == 0 && info.st_size > 0 ? size_t(info.st_size) + 1 : 1 << 16);
    for (;;) {
        if (have == bytes.size()) bytes.resize(bytes.size() * 2);
        size_t got = std::fread(bytes.data() + have, 1, bytes.size() - have, file);
        if (got == 0) break;
        have += got;
    }
    std::fclose(file);
    bytes.resize(have);
    return bytes;
}

}  // namespace kit
