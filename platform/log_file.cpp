// Log.txt: the one place a player (or a tester) finds what failed to load.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace kit {

namespace {
FILE* logFile = nullptr;
// Set once a write or flush into Log.txt has failed (a full disk): that line
// and every one after it go to standard error until the next start makes
// Log.txt fresh, so no line is lost and none is split between the two.
bool logWriteFailed = false;
// Said before the kit's first start, when Log.txt is not yet made fresh:
// written at its top once it is, so the start does not wipe them.
std::vector<std::string> heldLines;

// A folder that cannot take Log.txt (read-only, a folder in its place, a
// full disk) still lets the player see what went wrong: the line goes to
// standard error.
void WriteLine(const std::string& line) {
    // Before the kit starts (or after it stops) lines are added to what is there.
    if (!logFile && !logWriteFailed) logFile = std::fopen("Log.txt", "a");
    if (logFile) {
        // Flushed at once: the line must survive a crash that follows it.
        const bool written =
            std::fputs(line.c_str(), logFile) != EOF && std::fputc('\n', logFile) != EOF && std::fflush(logFile) == 0;
        if (written) return;
        std::fclose(logFile);
        logFile = nullptr;
        logWriteFailed = true;
    }
    std::fprintf(stderr, "%s\n", line.c_str());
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

void AddLogLine(const char* text) { kit::LogLine("%s", text ? text : ""); }
