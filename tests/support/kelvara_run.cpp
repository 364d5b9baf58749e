/*
 * Runs the built kelvara-run through the shell and passes the script, output and errors as files
 * in a scratch folder. The output and error files are read back after the run returns. Also turns
 * a script file name into a test name.
 */
#include "support/kelvara_run.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

RunResult RunKelvaraRun(const fs::path& dir, const std::string& script, const std::string& options,
                        const fs::path& scratch) {
    // The temporary stream is closed at the end of this statement, so the whole script is on disk
    // before the run starts.
    std::ofstream(scratch / "script.txt") << script;
    fs::path runner = fs::path(KELVARA_BINARY_DIR) / "tools" / "kelvara-run" / "kelvara-run";
    std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + runner.string() + "' --dir '" +
                          dir.string() + "' --script '" + (scratch / "script.txt").string() + "' " + options + " >'" +
                          (scratch / "out.txt").string() + "' 2>'" + (scratch / "err.txt").string() + "'";
    // std::system returns a wait status, so a run ended by a signal gives -1.
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadWholeFile(scratch / "out.txt"),
            ReadWholeFile(scratch / "err.txt")};
}

std::string ScriptTestName(const std::string& file) {
    // Keeps the text before the first dot, or all of it when there is none, then drops the
    // hyphens: "a-b.c.txt" gives "ab".
    std::string name = file.substr(0, file.find('.'));
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}
