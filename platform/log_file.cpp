// Log.txt: the one place a player (or a tester) finds what failed to load.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kit_internal.h"

namespace kit {

namespace {
FILE* logFile = nullptr;
// Said before the kit's first start, when Log.txt is not yet made fresh:
// written at its top once it is, so the start does not wipe them.
std::vector<std::string> heldLines;

// A folder that cannot take Log.txt (read-only, or a folder in its place)
// still lets the player see what went wrong: the line goes to standard error.
void WriteLine(const std::string& line) {
    // Before the kit starts (or after it stops) lines are added to what is there.
    if (!logFile) logFile = std::fopen("Log.txt", "a");
    if (!logFile) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    std::fputs(line.c_str(), logFile);
    std::fputc('\n', logFile);
    // Flushed at once: the line must survive a crash that follows it.
    std::fflush(logFile);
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
    logFile = std::fopen("Log.txt", "w");
    for (const std::string& line : heldLines) WriteLine(line);
    heldLines.clear();
}

void CloseLog() {
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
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
