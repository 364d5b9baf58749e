// Sound effects and music on SDL_mixer. Each sound owns its own mixer
// channels (its buffers), used in turn, so a sound can ring up to three times
// at once and a fourth start cuts off the oldest. Without a sound device the
// kit runs on silent: loading still checks the files, so the game behaves the
// same with or without sound.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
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
std::string musicPath;        // as the game named it
bool silentMusicPlays = false;  // music "playing" without a device
int musicVolume = MIX_MAX_VOLUME;
int gameMusicVolume = 255;     // as the game asked, 0..255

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

}  // namespace kit

using namespace kit;

SoundHandle LoadSoundFile(const char* path, int bufferCount, int /*reserved*/) {
    std::vector<uint8_t> bytes = ReadWholeFile(ResolvePath(path));
    Sound sound;
    sound.bufferCount = std::clamp(bufferCount, 1, MAX_BUFFERS);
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
        LogLine("Sound %s could not be loaded", path ? path : "(none)");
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
