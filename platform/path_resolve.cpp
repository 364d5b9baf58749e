// File names as the game spells them ("./Material/SE/..." beside
// "./material/graphic/...") on a file system that tells case apart.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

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

// Read with stdio, whose failures are results: a folder in the file's place
// or a disk that fails mid-read must cost the game one picture or sound, not
// the run.
std::vector<uint8_t> ReadWholeFile(const std::string& path, std::string* why) {
    if (why) why->clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // A missing file needs no reason: the caller's line says it is not there.
        if (why && errno != ENOENT) *why = std::string("it cannot be opened: ") + std::strerror(errno);
        return {};
    }
    struct stat info;
    if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        if (why) *why = "it is a folder, not a file";
        return {};
    }
    std::vector<uint8_t> bytes;
    uint8_t buffer[1 << 16];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        if (why) *why = std::string("reading it failed: ") + std::strerror(readError);
        return {};
    }
    return bytes;
}

}  // namespace kit
