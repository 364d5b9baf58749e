// The window's icon: the hero in 16 x 16 pixel art, doubled to 32 x 32.
#include <SDL.h>

#include <cstring>

namespace kit {

namespace {

// clang-format off
constexpr const char* HERO[16] = {
    "................",
    ".....kkkkkk.....",
    "....krrrrrrk....",
    "...krrrrrrrrk...",
    "...kkkkkkkkkk...",
    "...kssssssssk...",
    "...kswkssswks...",
    "...kswkssswks...",
    "...kssssssssk...",
    "....kssmmssk....",
    ".....kkkkkk.....",
    "....kbbbbbbk....",
    "...kbbybbybbk...",
    "...kbbbbbbbbk...",
    "....kbbkkbbk....",
    ".....kk..kk.....",
};
// clang-format on

Uint32 ColorOf(char c) {
    switch (c) {
    case 'k': return 0xFF201820;  // outline
    case 'r': return 0xFF3030D0;  // cap (ABGR)
    case 's': return 0xFF90C8F8;  // skin
    case 'w': return 0xFFFFFFFF;
    case 'm': return 0xFF5050C0;  // mouth
    case 'b': return 0xFFC06030;  // tunic
    case 'y': return 0xFF30D0F0;  // buttons
    default: return 0x00000000;
    }
}

}  // namespace

SDL_Surface* MakeGameIcon() {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return nullptr;
    for (int y = 0; y < 32; ++y) {
        Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < 32; ++x) {
            // RGBA32 is R, G, B, A in memory: on little-endian that is ABGR in a word.
            Uint32 abgr = ColorOf(HERO[y / 2][x / 2]);
            Uint8 bytes[4] = {Uint8(abgr), Uint8(abgr >> 8), Uint8(abgr >> 16), Uint8(abgr >> 24)};
            std::memcpy(&row[x], bytes, 4);
        }
    }
    return icon;
}

}  // namespace kit
