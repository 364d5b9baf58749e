// The millisecond clock, the sleep and the random numbers. With the virtual
// clock only sleeping (or a test) moves time, so a run of frames takes no
// real time and gives the same result every run.
#include <SDL.h>

#include <ctime>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"

namespace kit {

namespace {

bool clockIsVirtual = false;
int64_t virtualMilliseconds = 0;
int64_t sleptMilliseconds = 0;
int lastSleep = -1;

// xoshiro256**, seeded through splitmix64: our own generator, so a seed gives
// the same sequence on every machine and library.
uint64_t randomState[4];
bool randomSeeded = false;

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t Rotate(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t NextRandom() {
    if (!randomSeeded) SeedRandom(0);
    uint64_t* s = randomState;
    uint64_t result = Rotate(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotate(s[3], 45);
    return result;
}

}  // namespace

void StartClock(bool virtualClock) {
    clockIsVirtual = virtualClock;
    virtualMilliseconds = 0;
    sleptMilliseconds = 0;
    lastSleep = -1;
}

void SeedRandom(uint64_t seed) {
    if (seed == 0) seed = uint64_t(std::time(nullptr)) ^ SDL_GetPerformanceCounter();
    for (uint64_t& word : randomState) word = SplitMix64(seed);
    randomSeeded = true;
}

}  // namespace kit

using namespace kit;

int GetTickMilliseconds(int /*reserved*/) {
    if (clockIsVirtual) return int(uint32_t(virtualMilliseconds));
    return int(SDL_GetTicks());
}

int GetRandomUpTo(int max) {
    if (max <= 0) return 0;
    // Lemire's multiply-and-reject: every value of 0..max equally likely.
    uint64_t range = uint64_t(max) + 1;
    unsigned __int128 product = (unsigned __int128)NextRandom() * range;
    uint64_t low = uint64_t(product);
    if (low < range) {
        uint64_t threshold = (0 - range) % range;
        while (low < threshold) {
            product = (unsigned __int128)NextRandom() * range;
            low = uint64_t(product);
        }
    }
    return int(product >> 64);
}

void SleepMilliseconds(int milliseconds) {
    lastSleep = milliseconds;
    if (milliseconds <= 0) return;
    sleptMilliseconds += milliseconds;
    if (clockIsVirtual) virtualMilliseconds += milliseconds;
    else SDL_Delay(Uint32(milliseconds));
}

void AdvanceVirtualClock(int milliseconds) {
    if (milliseconds > 0) virtualMilliseconds += milliseconds;
}

int TotalSleptMilliseconds() { return int(sleptMilliseconds); }
int LastSleepMilliseconds() { return lastSleep; }
