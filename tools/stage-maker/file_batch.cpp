#include "file_batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

FileBatch::FileBatch() : suffix(".new-" + std::to_string(getpid())) {}

std::string TemporaryFor(const FileBatch& batch, const std::string& place) { return place + batch.suffix; }

namespace {

// 0, or the system's reason the file could not be written whole. A full disk
// or a size limit shows at a write, at the flush or only at the close.
int WriteWhole(const std::string& path, const std::string& contents) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return errno ? errno : EIO;
    int code = 0;
    if (std::fwrite(contents.data(), 1, contents.size(), file) != contents.size() || std::fflush(file) != 0)
        code = errno ? errno : EIO;
    if (std::fclose(file) != 0 && code == 0) code = errno ? errno : EIO;
    if (code) std::remove(path.c_str());
    return code;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& contents, std::string& error) {
    const int code = WriteWhole(path, contents);
    if (code) error = path + ": " + std::strerror(code);
    return code == 0;
}

bool WriteIntoBatch(FileBatch& batch, const std::string& place, const std::string& contents, std::string& error) {
    // A fault is told by the place's name: the temporary's means nothing to the reader.
    const int code = WriteWhole(TemporaryFor(batch, place), contents);
    if (code) return error = place + ": " + std::strerror(code), false;
    batch.places.push_back(place);
    return true;
}

bool CommitBatch(FileBatch& batch, std::string& error) {
    for (const std::string& place : batch.places) {
        struct stat there;
        if (stat(place.c_str(), &there) == 0 && !S_ISREG(there.st_mode)) {
            error = place + ": " + std::strerror(S_ISDIR(there.st_mode) ? EISDIR : EEXIST);
            DiscardBatch(batch);
            return false;
        }
    }
    for (size_t i = 0; i < batch.places.size(); ++i) {
        const std::string& place = batch.places[i];
        if (std::rename(TemporaryFor(batch, place).c_str(), place.c_str()) != 0) {
            error = place + ": " + std::strerror(errno);
            batch.places.erase(batch.places.begin(), batch.places.begin() + i);
            DiscardBatch(batch);
            return false;
        }
    }
    batch.places.clear();
    return true;
}

void DiscardBatch(FileBatch& batch) {
    for (const std::string& place : batch.places) std::remove(TemporaryFor(batch, place).c_str());
    batch.places.clear();
}
