// Kelvara's sound generator: synthesises every sound effect, voice and music
// track the game plays and writes them under the given material folder.
//
// Re-run it by hand from the repository root after changing a sound:
//   cmake --build build --target sound-generator
//   build/tools/sound-generator/sound-generator material
// or only some families:  ... sound-generator material se cv bgm
//
// The output is deterministic (seeded noise, fixed espeak-ng and sox
// settings), so an unchanged generator leaves the committed WAVs
// byte-identical. Voices need espeak-ng and sox on the PATH; music is encoded
// with libmp3lame. Commit the files it writes in material/SE, material/CV and
// material/BGM.
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "generator.h"

bool WriteOutput(const std::string& path, const synth::Buffer& samples, int sampleRate, int channels) {
    synth::Levels l = synth::Measure(samples, sampleRate, channels);
    std::printf("%-28s %6.3f s  peak %5.3f  rms %5.3f\n", path.c_str(), l.seconds, l.peak, l.rms);
    if (!synth::WriteWav(path, samples, sampleRate, channels)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <material folder> [se] [cv] [bgm]\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    bool all = argc == 2;
    auto wants = [&](const char* family) {
        for (int i = 2; i < argc; ++i)
            if (std::strcmp(argv[i], family) == 0) return true;
        return all;
    };
    std::error_code ec;
    for (const char* sub : {"SE", "CV", "BGM"}) std::filesystem::create_directories(dir + "/" + sub, ec);

    bool ok = true;
    if (wants("se")) ok &= MakeSoundEffects(dir);
    if (wants("cv")) ok &= MakeVoices(dir);
    if (wants("bgm")) ok &= MakeMusic(dir);
    return ok ? 0 : 1;
}
