// Where a fuzz target works: a scratch folder of its own inside the fuzz
// build folder (KELVARA_FUZZ_SCRATCH), never /tmp, so a run that is
// interrupted or stops on a finding leaves nothing outside the build. The
// game reads its stage files and writes Log.txt in the working folder, so the
// target works in the scratch folder; the paths on its command line (corpus
// folders, inputs, dictionary, artifact prefix) are made absolute first, so
// they mean what they meant where the target was started.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz_scratch {

inline std::filesystem::path folder;

inline void RemoveFolder() {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
}

inline std::string Absolute(std::string_view path) {
    if (path.empty() || path.front() == '/') return std::string(path);
    return (std::filesystem::current_path() / path).string();
}

// libFuzzer's options that name files or folders.
inline bool NamesAPath(std::string_view flag) {
    for (std::string_view name : {"artifact_prefix", "exact_artifact_path", "dict", "features_dir",
                                  "merge_control_file", "data_flow_trace", "mutation_graph_file"}) {
        if (flag == name) return true;
    }
    return false;
}

// "a,b" or "@list": each named file made absolute.
inline std::string AbsoluteSeedInputs(std::string_view value) {
    if (!value.empty() && value.front() == '@') return "@" + Absolute(value.substr(1));
    std::string out;
    for (size_t at = 0; at <= value.size();) {
        size_t comma = value.find(',', at);
        if (comma == std::string_view::npos) comma = value.size();
        if (!out.empty()) out += ',';
        out += Absolute(value.substr(at, comma - at));
        at = comma + 1;
    }
    return out;
}

inline void MakePathArgumentsAbsolute(int* argc, char*** argv) {
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    bool hasArtifactPrefix = false;
    for (int i = 0; i < *argc; ++i) {
        std::string_view argument = (*argv)[i];
        if (i == 0 || argument.empty()) {
            arguments.emplace_back(argument);
        } else if (argument.front() != '-') {
            arguments.push_back(Absolute(argument));
        } else if (const size_t equals = argument.find('='); equals != std::string_view::npos) {
            const size_t dashes = argument.find_first_not_of('-');
            const std::string_view name = argument.substr(dashes, equals - dashes);
            const std::string_view value = argument.substr(equals + 1);
            hasArtifactPrefix = hasArtifactPrefix || name == "artifact_prefix";
            if (NamesAPath(name)) {
                arguments.push_back(std::string(argument.substr(0, equals + 1)) + Absolute(value));
            } else if (name == "seed_inputs") {
                arguments.push_back(std::string(argument.substr(0, equals + 1)) + AbsoluteSeedInputs(value));
            } else {
                arguments.emplace_back(argument);
            }
        } else {
            arguments.emplace_back(argument);
        }
    }
    // Findings land where the target was started, as libFuzzer's "./" would
    // have put them.
    if (!hasArtifactPrefix) arguments.push_back("-artifact_prefix=" + std::filesystem::current_path().string() + "/");
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = pointers.data();
}

// Makes the scratch folder, named for the target, removed at a normal exit,
// and works in it.
inline void EnterScratchFolder(int* argc, char*** argv, const char* name) {
    MakePathArgumentsAbsolute(argc, argv);
    const std::filesystem::path scratch = KELVARA_FUZZ_SCRATCH;
    std::filesystem::create_directories(scratch);
    std::string pattern = (scratch / (std::string(name) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    std::atexit(RemoveFolder);
    std::filesystem::current_path(folder);
}

}  // namespace fuzz_scratch
