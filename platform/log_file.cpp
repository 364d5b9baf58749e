// Log.txt: the one place a player (or a tester) finds what failed to load.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace kit {

namespace {
int logDescriptor = -1;
// Set once a write into Log.txt has failed (a full disk): that line and
// every one after it go to standard error until the next start makes
// Log.txt fresh, so no line is lost and none is split between the two.
bool logWriteFailed = false;
// Said before the kit's first start, when Log.txt is not yet made fresh:
// written at its top once it is, so the start does not wipe them.
std::vector<std::string> heldLines;

// Opened without waiting: a named pipe in Log.txt's place with nobody reading
// it would hold the game at its start; refused, its lines go to standard error.
void OpenLogFile(int mode) {
    logDescriptor = ::open("Log.txt", O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | mode, 0644);
}

// Each line goes whole to one place. It is written in one call, straight to
// the file so that it survives a crash that follows it; a disk that takes
// only part of it (full, or at a file-size limit, which the kit's start
// turns from a signal into a failed write) has that part taken back, and the
// line goes to standard error instead, as it does when Log.txt cannot be made
// at all (read-only, a folder in its place).
void WriteLine(const std::string& line) {
    // Before the kit starts (or after it stops) lines are added to what is there.
    if (logDescriptor < 0 && !logWriteFailed) OpenLogFile(O_APPEND);
    const std::string whole = line + "\n";
    if (logDescriptor >= 0) {
        const off_t start = ::lseek(logDescriptor, 0, SEEK_END);
        ssize_t written;
        do {
            written = ::write(logDescriptor, whole.data(), whole.size());
        } while (written < 0 && errno == EINTR);
        if (written == ssize_t(whole.size())) return;
        if (written > 0 && start >= 0) {
            [[maybe_unused]] const int cut = ::ftruncate(logDescriptor, start);
        }
        ::close(logDescriptor);
        logDescriptor = -1;
        logWriteFailed = true;
    }
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

std::string Format(const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    int size = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    std::string line(size > 0 ? size_t(size) : 0, '\0');
    if (size > 0) std::vsnprintf(line.data(), line.size() + 1, format, args);
    return line;
}

}  // namespace

void OpenLog() {
    CloseLog();
    logWriteFailed = false;
    OpenLogFile(O_TRUNC);
    for (const std::string& line : heldLines) WriteLine(line);
    heldLines.clear();
}

void CloseLog() {
    if (logDescriptor >= 0) ::close(logDescriptor);
    logDescriptor = -1;
}

void LogLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteLine(Format(format, args));
    va_end(args);
}

void LogLineAtStart(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = Format(format, args);
    va_end(args);
    if (kitRunning) {
        WriteLine(line);
    } else {
        heldLines.push_back(line);
    }
}

}  // namespace kit

void AddLogLine(const char* text) { kit::LogLine("%s", text ? text : ""); }
