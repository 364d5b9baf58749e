// Log.txt: the one place a player (or a tester) finds what failed to load.
#include <cstdarg>
#include <cstdio>

#include "platform/kit_internal.h"

namespace kit {

namespace {
FILE* logFile = nullptr;
}

void OpenLog() {
    CloseLog();
    logFile = std::fopen("Log.txt", "w");
}

void CloseLog() {
    if (logFile) std::fclose(logFile);
    logFile = nullptr;
}

void LogLine(const char* format, ...) {
    // Before the kit starts (or after it stops) lines are added to what is there.
    if (!logFile) logFile = std::fopen("Log.txt", "a");
    if (!logFile) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(logFile, format, args);
    va_end(args);
    std::fputc('\n', logFile);
    // Flushed at once: the line must survive a crash that follows it.
    std::fflush(logFile);
}

}  // namespace kit
