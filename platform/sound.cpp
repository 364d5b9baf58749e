// Sound effects and music on SDL_mixer. Each sound owns its own mixer
// channels (its buffers), used in turn, so a sound can ring up to three times
// at once and a fourth start cuts off the oldest. Without a sound device the
// kit runs on silent: loading still checks the files, so the game behaves the
// same with or without sound.
#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"

namespace kit {

namespace {

constexpr int MAX_BUFFERS = 8;

struct Sound {
    Mix_Chunk* chunk = nullptr;  // null when silent
    int firstChannel = 0;
    int bufferCount = 0;
    int nextBuffer = 0;
    int lastBuffer = -1;
    bool valid = false;
};

bool audioOpen = false;
int firstSoundHandle = 1;
std::vector<Sound> sounds;
int channelsInUse = 0;

Mix_Music* music = nullptr;
std::string musicPath;          // as the game named it
bool silentMusicPlays = false;  // music "playing" without a device
int musicVolume = MIX_MAX_VOLUME;
int gameMusicVolume = 255;  // as the game asked, 0..255

Sound* FindSound(int handle) {
    if (handle < firstSoundHandle || handle - firstSoundHandle >= int(sounds.size())) return nullptr;
    Sound& sound = sounds[handle - firstSoundHandle];
    return sound.valid ? &sound : nullptr;
}

void FreeMusic() {
    if (music) {
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    music = nullptr;
    musicPath.clear();
    silentMusicPlays = false;
}

}  // namespace

bool StartSound() {
    audioOpen = false;
    channelsInUse = 0;
    musicVolume = MIX_MAX_VOLUME;
    gameMusicVolume = 255;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) LogLine("MP3 music cannot be decoded: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return false;
    Mix_AllocateChannels(0);
    Mix_VolumeMusic(musicVolume);
    audioOpen = true;
    return true;
}

void StopSound() {
    FreeMusic();
    ReleaseAllSounds();
    if (audioOpen) Mix_CloseAudio();
    audioOpen = false;
    Mix_Quit();
}

void ReleaseAllSounds() {
    if (audioOpen) Mix_HaltChannel(-1);
    for (Sound& sound : sounds)
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
    firstSoundHandle += int(sounds.size());
    sounds.clear();
}

uint32_t Little32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// How much of a WAV file's sound data is missing: its data chunk says more
// than the file holds. 0 for a whole file (or one that is no WAV at all,
// which the decoder refuses by itself).
uint64_t WavBytesMissing(const std::vector<uint8_t>& b, uint32_t* declared) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0) return 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t length = Little32(b, at + 4);
        if (std::memcmp(&b[at], "data", 4) == 0) {
            *declared = length;
            const uint64_t present = b.size() - (at + 8);
            return length > present ? length - present : 0;
        }
        at += 8 + uint64_t(length) + (length & 1);
    }
    return 0;
}

// A file read forwards through a window of its own, so that walking a
// tune's frames, in the frame that starts it, neither copies the tune whole
// nor maps it: on the machines we measure both cost more than the walk.
class ForwardReader {
public:
    explicit ForwardReader(const std::string& path) : descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat info;
        if (descriptor >= 0 && ::fstat(descriptor, &info) == 0 && info.st_size > 0) fileSize = size_t(info.st_size);
    }
    ~ForwardReader() {
        if (descriptor >= 0) ::close(descriptor);
    }
    size_t size() const { return fileSize; }
    // The n bytes (n up to 16) at `at`, or nullptr where the file has fewer.
    const uint8_t* At(size_t at, size_t n) {
        if (at < windowStart || at + n > windowStart + windowLength) {
            ssize_t got = descriptor >= 0 ? ::pread(descriptor, window, sizeof window, off_t(at)) : -1;
            windowStart = at;
            windowLength = got > 0 ? size_t(got) : 0;
        }
        return at + n <= windowStart + windowLength ? window + (at - windowStart) : nullptr;
    }

private:
    int descriptor;
    size_t fileSize = 0;
    size_t windowStart = 0, windowLength = 0;
    uint8_t window[1 << 16];
};

// Whether an MP3 file's last frame runs past its end: its frames are walked
// by their headers from after the ID3 tag. Files that are not MPEG audio
// layer III, or lose the frame sync, are left to the decoder.
bool Mp3CutShort(ForwardReader& file) {
    const size_t size = file.size();
    size_t at = 0;
    const uint8_t* tag = file.At(0, 10);
    if (tag && std::memcmp(tag, "ID3", 3) == 0)
        at = 10 +
             (size_t(tag[6] & 0x7F) << 21 | size_t(tag[7] & 0x7F) << 14 | size_t(tag[8] & 0x7F) << 7 | (tag[9] & 0x7F));
    static const int bitrates[2][16] = {{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},
                                        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}};
    static const int rates[3] = {44100, 48000, 32000};
    bool framed = false;
    while (at + 4 <= size) {
        const uint8_t* header = file.At(at, 4);
        if (!header) return false;  // the file shrank while it was read
        const uint8_t h1 = header[1], h2 = header[2];
        if (header[0] != 0xFF || (h1 & 0xE0) != 0xE0 || (h1 & 0x06) != 0x02) return false;  // not a layer III frame
        const int version = (h1 >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
        const int bitrate = bitrates[version == 3 ? 0 : 1][h2 >> 4];
        const int rateIndex = (h2 >> 2) & 3;
        if (version == 1 || bitrate == 0 || rateIndex == 3) return false;
        const int rate = rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
        const size_t length = size_t((version == 3 ? 144000 : 72000) * bitrate / rate + ((h2 >> 1) & 1));
        framed = true;
        if (at + length > size) return true;
        at += length;
        const uint8_t* trailer = at + 3 <= size ? file.At(at, 3) : nullptr;
        if (trailer && std::memcmp(trailer, "TAG", 3) == 0) return false;
    }
    return framed && at < size && size - at < 4;
}

}  // namespace kit

using namespace kit;

SoundHandle LoadSoundFile(const char* path, int bufferCount, int /*reserved*/) {
    std::string unread;
    std::vector<uint8_t> bytes = ReadWholeFile(ResolvePath(path), &unread);
    Sound sound;
    sound.bufferCount = std::clamp(bufferCount, 1, MAX_BUFFERS);
    uint32_t declared = 0;
    if (const uint64_t missing = WavBytesMissing(bytes, &declared))
        LogLine("Sound %s decodes only partly (the file is cut short: %llu of its %u bytes of sound are missing)", path,
                static_cast<unsigned long long>(missing), declared);
    if (!bytes.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        if (audioOpen) {
            sound.chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
            sound.valid = sound.chunk != nullptr;
        } else if (rw) {
            // No device: decode anyway, so a broken file is still reported.
            SDL_AudioSpec spec;
            Uint8* buffer = nullptr;
            Uint32 length = 0;
            sound.valid = SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length) != nullptr;
            SDL_FreeWAV(buffer);
        }
    }
    if (!sound.valid) {
        if (unread.empty()) {
            LogLine("Sound %s could not be loaded", path ? path : "(none)");
        } else {
            LogLine("Sound %s could not be loaded (%s)", path, unread.c_str());
        }
        return -1;
    }
    if (audioOpen) {
        sound.firstChannel = channelsInUse;
        channelsInUse += sound.bufferCount;
        Mix_AllocateChannels(channelsInUse);
    }
    sounds.push_back(sound);
    return firstSoundHandle + int(sounds.size()) - 1;
}

int PlaySoundHandle(SoundHandle handle, int playType, int /*fromStart*/) {
    Sound* sound = FindSound(handle);
    if (!sound) return -1;
    int buffer = sound->nextBuffer;
    sound->nextBuffer = (buffer + 1) % sound->bufferCount;
    sound->lastBuffer = buffer;
    // Playing on a busy channel cuts off what it played: the oldest start.
    if (sound->chunk) Mix_PlayChannel(sound->firstChannel + buffer, sound->chunk, playType == PLAY_LOOP ? -1 : 0);
    return 0;
}

int IsSoundBufferPlaying(int handle, int buffer) {
    Sound* sound = FindSound(handle);
    if (!sound || !sound->chunk || buffer < 0 || buffer >= sound->bufferCount) return 0;
    return Mix_Playing(sound->firstChannel + buffer) ? 1 : 0;
}

int LastSoundBufferStarted(int handle) {
    Sound* sound = FindSound(handle);
    return sound ? sound->lastBuffer : -1;
}

int PlayMusicFile(const char* path, int playType) {
    FreeMusic();
    if (!path) return -1;
    std::string resolved = ResolvePath(path);
    // A tune that cannot be read is not handed to the decoder, with a device
    // or without one.
    if (const std::string unread = WhyUnreadable(resolved); !unread.empty()) {
        LogLine("Music %s could not be played (%s)", path, unread.c_str());
        return -1;
    }
    if (ForwardReader file(resolved); Mp3CutShort(file))
        LogLine("Music %s decodes only partly (the file is cut short within its last frame)", path);
    if (audioOpen) {
        music = Mix_LoadMUS(resolved.c_str());
        if (music && Mix_PlayMusic(music, playType == PLAY_LOOP ? -1 : 1) != 0) {
            Mix_FreeMusic(music);
            music = nullptr;
        }
    } else {
        silentMusicPlays = std::ifstream(resolved).good();
    }
    if (!music && !silentMusicPlays) {
        LogLine("Music %s could not be played", path);
        return -1;
    }
    musicPath = path;
    return 0;
}

int StopMusicPlayback() {
    FreeMusic();
    return 0;
}

int IsMusicPlaying() {
    if (audioOpen) return music && Mix_PlayingMusic() ? 1 : 0;
    return silentMusicPlays ? 1 : 0;
}

int SetMusicVolume(int volume) {
    gameMusicVolume = std::clamp(volume, 0, 255);
    musicVolume = std::clamp(volume, 0, 255) * MIX_MAX_VOLUME / 255;
    if (audioOpen) Mix_VolumeMusic(musicVolume);
    return 0;
}

const char* CurrentMusicPath() { return IsMusicPlaying() ? musicPath.c_str() : ""; }

int CurrentMusicVolume() { return gameMusicVolume; }
