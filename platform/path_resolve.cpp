// File names as the game spells them ("./Material/SE/..." beside
// "./material/graphic/...") on a file system that tells case apart.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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
// the run. In one read where the file's size is known, not byte by byte.
std::vector<uint8_t> ReadWholeFile(const std::string& path, std::string* why) {
    if (why) why->clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        // A missing file needs no reason: the caller's line says it is not there.
        if (why && errno != ENOENT) *why = std::string("it cannot be opened: ") + std::strerror(errno);
        return {};
    }
    struct stat info;
    const bool known = ::fstat(::fileno(file), &info) == 0;
    if (known && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        if (why) *why = "it is a folder, not a file";
        return {};
    }
    std::vector<uint8_t> bytes;
    size_t have = 0;
    // One byte beyond the size, to meet the end of a file that has grown.
    bytes.resize(known && info.st_size > 0 ? size_t(info.st_size) + 1 : 1 << 16);
    for (;;) {
        if (have == bytes.size()) bytes.resize(bytes.size() * 2);
        size_t got = std::fread(bytes.data() + have, 1, bytes.size() - have, file);
        if (got == 0) break;
        have += got;
    }
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        if (why) *why = std::string("reading it failed: ") + std::strerror(readError);
        return {};
    }
    // An empty file is told as such: "could not be loaded" alone would send
    // the player looking for a file that is there.
    if (have == 0 && why) *why = "the file is empty";
    bytes.resize(have);
    return bytes;
}

std::string WhyUnreadable(const std::string& path) {
    // Opened, not only looked up: a file that is there may still refuse to
    // open (no right to read it). Without waiting, should it be a pipe.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return errno == ENOENT ? "" : std::string("it cannot be opened: ") + std::strerror(errno);
    struct stat info;
    const bool folder = ::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode);
    ::close(descriptor);
    return folder ? "it is a folder, not a file" : "";
}

MappedFile MapWholeFile(const std::string& path) {
    MappedFile file;
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return file;
    struct stat info;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        void* bytes = ::mmap(nullptr, size_t(info.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
        if (bytes != MAP_FAILED) file = {static_cast<const uint8_t*>(bytes), size_t(info.st_size)};
    }
    ::close(descriptor);
    return file;
}

void UnmapFile(MappedFile& file) {
    if (file.bytes) ::munmap(const_cast<uint8_t*>(file.bytes), file.size);
    file = MappedFile{};
}

}  // namespace kit
