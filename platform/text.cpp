// Fonts and text: CreateFontToHandle, the text width and the text drawing.
//
// Every font is laid out on a fixed grid: a one-byte character takes one
// half-width cell of the font, a two-byte character two. Texts of the same
// byte length are therefore always equally wide, which the game relies on to
// centre its menu items and its stage caption by one measured width.
//
// Glyphs are rasterised once per font and character into coverage masks (the
// fill and, for outlined fonts, the outline); drawing a text only copies
// those masks into one mask per layer and blends the two into the back buffer.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace {

constexpr int DEFAULT_FONT_SIZE = 16;  // below the manual's 25-pixel line spacing
constexpr int BUILTIN_FONT_SIZE = 16;
constexpr int MAX_FONT_SIZE = 512;  // larger than the screen is high
constexpr int MAX_EDGE_SIZE = 4;
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// A glyph's coverage masks in a box placed relative to its cell's top-left.
struct Glyph {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> fill;
    std::vector<uint8_t> edge;  // empty for fonts without outline
};

struct Font {
    TTF_Font* ttf = nullptr;
    // What ttf reads, when the face's file could be mapped: FreeType then
    // reads each new glyph's outline from memory rather than by a seek and a
    // read of the file, and a new page of text meets many new characters.
    kit::MappedFile face;
    int halfWidth = 0;  // the advance of a one-byte character
    int height = 0;     // the cell's height
    int ascent = 0;
    int edgeSize = 0;  // outline width, 0 for none
    bool antialiased = true;
    std::vector<int32_t> glyphSlot = std::vector<int32_t>(0x10000, -1);  // by character code
    std::deque<Glyph> glyphs;  // stays in place as it grows: a text holds pointers into it
};

std::vector<std::unique_ptr<Font>> fonts;  // indexed by handle
std::unique_ptr<Font> builtinFont;
bool builtinFontTried = false;
bool ttfStarted = false;
// fontconfig's configuration is loaded at the first face chosen and kept
// until the fonts are released, so no process ends holding it.
bool fontconfigStarted = false;

Font* FindFont(FontHandle handle) {
    if (handle < 0 || static_cast<size_t>(handle) >= fonts.size()) return nullptr;
    return fonts[handle].get();
}

// ---- Choosing the face -------------------------------------------------------

struct FaceChoice {
    std::string file;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
};

bool IsFixedPitch(FcPattern* font) {
    int spacing = FC_PROPORTIONAL;
    return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_DUAL;
}

bool ShowsJapanese(FcPattern* font) {
    FcLangSet* langs = nullptr;
    return FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
           FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
}

// The installed face named faceName; failing that (the game asks for "NULL",
// which names none), fontconfig's best fixed-pitch face for Japanese, then its
// best fixed-pitch face, then its best face of any kind.
bool ChooseFace(const char* faceName, bool heavy, FaceChoice* choice) {
    if (!FcInit()) return false;
    fontconfigStarted = true;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(faceName));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddInteger(pattern, FC_SPACING, FC_MONO);
    FcPatternAddInteger(pattern, FC_WEIGHT, heavy ? FC_WEIGHT_BLACK : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* set = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!set) return false;

    int bestRank = 4;
    for (int i = 0; i < set->nfont && bestRank > 0; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* file = nullptr;
        FcBool outline = FcFalse;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
        if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
        FcChar8* family = nullptr;
        int rank = 3;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch &&
            FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>(faceName)) == 0)
            rank = 0;
        else if (IsFixedPitch(font)) rank = ShowsJapanese(font) ? 1 : 2;
        if (rank >= bestRank) continue;
        bestRank = rank;
        choice->file = reinterpret_cast<const char*>(file);
        choice->index = 0;
        choice->weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(font, FC_INDEX, 0, &choice->index);
        FcPatternGetInteger(font, FC_WEIGHT, 0, &choice->weight);
    }
    FcFontSetDestroy(set);
    return bestRank < 4;
}

// Opens the face so that its cell is `height` pixels high (the face's ascent
// plus descent), whatever the face's own proportions. From the mapped file
// when it could be mapped, else from the file itself.
TTF_Font* OpenAtHeight(const FaceChoice& face, int height, kit::MappedFile& mapped) {
    mapped = kit::MapWholeFile(face.file);
    SDL_RWops* memory = mapped.bytes && mapped.size <= INT32_MAX
                            ? SDL_RWFromConstMem(mapped.bytes, static_cast<int>(mapped.size))
                            : nullptr;
    TTF_Font* ttf = memory ? TTF_OpenFontIndexRW(memory, 1, height, face.index)
                           : TTF_OpenFontIndex(face.file.c_str(), height, face.index);
    if (!memory) kit::UnmapFile(mapped);
    if (!ttf) {
        kit::UnmapFile(mapped);
        return nullptr;
    }
    int measured = TTF_FontHeight(ttf);
    if (measured > 0 && measured != height) {
        int points = std::max(1, static_cast<int>(std::lround(static_cast<double>(height) * height / measured)));
        TTF_SetFontSize(ttf, points);
        while (points > 1 && TTF_FontHeight(ttf) > height) TTF_SetFontSize(ttf, --points);
    }
    return ttf;
}

std::unique_ptr<Font> MakeFont(const char* faceName, int size, int thickness, int fontType, int edgeSize, int italic) {
    if (!ttfStarted) {
        if (TTF_Init() != 0) return nullptr;
        ttfStarted = true;
    }
    if (size <= 0) size = DEFAULT_FONT_SIZE;
    if (size > MAX_FONT_SIZE) return nullptr;
    // Thickness runs 0..9 as the game's kit counts it; 7 and above are bold.
    const bool heavy = thickness >= 7;
    FaceChoice face;
    if (!ChooseFace(faceName ? faceName : "", heavy, &face)) return nullptr;
    kit::MappedFile mapped;
    TTF_Font* ttf = OpenAtHeight(face, size, mapped);
    if (!ttf) return nullptr;

    int style = TTF_STYLE_NORMAL;
    if (heavy && face.weight < FC_WEIGHT_DEMIBOLD) style |= TTF_STYLE_BOLD;  // the face has no bold of its own
    if (italic) style |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(ttf, style);

    auto font = std::make_unique<Font>();
    font->ttf = ttf;
    font->face = mapped;
    font->height = TTF_FontHeight(ttf);
    font->ascent = TTF_FontAscent(ttf);
    int minX, maxX, minY, maxY, advance = 0;
    if (TTF_GlyphMetrics32(ttf, '0', &minX, &maxX, &minY, &maxY, &advance) != 0 || advance <= 0)
        advance = (size + 1) / 2;
    font->halfWidth = advance;
    const int type = fontType < 0 ? 0 : fontType;
    font->antialiased = (type & 2) != 0;
    if (type & 1) font->edgeSize = edgeSize <= 0 ? 1 : std::min(edgeSize, MAX_EDGE_SIZE);
    return font;
}

// The kit's own font, made at its first use.
Font* BuiltinFont() {
    if (!builtinFontTried) {
        builtinFontTried = true;
        builtinFont = MakeFont("NULL", BUILTIN_FONT_SIZE, 4, 2, -1, 0);  // plain weight, antialiased, no outline
    }
    return builtinFont.get();
}

void CloseFont(Font* font) {
    if (!font) return;
    if (font->ttf) TTF_CloseFont(font->ttf);
    font->ttf = nullptr;
    kit::UnmapFile(font->face);  // after the font, which reads it to the last
}

// ---- Glyphs ------------------------------------------------------------------

// The outline: the fill grown by the edge size, round at the corners. A
// half-covered fill pixel already counts as ink, so the outline stays a full
// pixel wide beside the soft edges of the glyph.
void GrowEdge(const std::vector<uint8_t>& fill, int width, int height, int radius, bool antialiased,
              std::vector<uint8_t>* edge) {
    edge->assign(fill.size(), 0);
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const double reach = radius + 1 - std::sqrt(dx * dx + dy * dy);
            if (reach <= 0) continue;
            const int weight = reach >= 1 ? 256 : static_cast<int>(reach * 256);
            for (int y = std::max(0, -dy); y < std::min(height, height - dy); ++y) {
                const uint8_t* src = &fill[(y + dy) * width];
                uint8_t* dst = &(*edge)[y * width];
                for (int x = std::max(0, -dx); x < std::min(width, width - dx); ++x) {
                    const int value = std::min(255, src[x + dx] * 2) * weight >> 8;
                    if (value > dst[x]) dst[x] = static_cast<uint8_t>(value);
                }
            }
        }
    }
    if (!antialiased)
        for (auto& value : *edge) value = value >= 128 ? 255 : 0;
}

// Cuts the glyph's box down to the pixels that carry any coverage.
void TrimGlyph(Glyph* glyph) {
    const std::vector<uint8_t>& outer = glyph->edge.empty() ? glyph->fill : glyph->edge;
    int x1 = glyph->width, y1 = glyph->height, x2 = -1, y2 = -1;
    for (int y = 0; y < glyph->height; ++y)
        for (int x = 0; x < glyph->width; ++x)
            if (outer[y * glyph->width + x]) {
                x1 = std::min(x1, x), x2 = std::max(x2, x);
                y1 = std::min(y1, y), y2 = std::max(y2, y);
            }
    if (x2 < 0) {
        *glyph = Glyph{};
        return;
    }
    const int width = x2 - x1 + 1, height = y2 - y1 + 1;
    auto cut = [&](const std::vector<uint8_t>& mask) {
        std::vector<uint8_t> result(width * height);
        for (int y = 0; y < height; ++y) std::memcpy(&result[y * width], &mask[(y + y1) * glyph->width + x1], width);
        return result;
    };
    glyph->fill = cut(glyph->fill);
    if (!glyph->edge.empty()) glyph->edge = cut(glyph->edge);
    glyph->left += x1;
    glyph->top += y1;
    glyph->width = width;
    glyph->height = height;
}

// A character the face cannot show: a hollow box in its cell.
void DrawMissingBox(int cellWidth, const Font& font, int border, Glyph* glyph) {
    glyph->left = -border;
    glyph->top = -border;
    glyph->width = cellWidth + 2 * border;
    glyph->height = font.height + 2 * border;
    glyph->fill.assign(glyph->width * glyph->height, 0);
    const int x1 = border + 1, x2 = border + std::max(2, cellWidth - 1);
    const int y1 = border + std::max(1, font.height / 6), y2 = border + std::max(font.height / 6 + 2, font.ascent);
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (y == y1 || y == y2 - 1 || x == x1 || x == x2 - 1) glyph->fill[y * glyph->width + x] = 255;
}

// Rasterises the face's glyph for a code point, centred in its cell.
bool RenderFaceGlyph(uint32_t codePoint, int cellWidth, const Font& font, int border, Glyph* glyph) {
    if (!TTF_GlyphIsProvided32(font.ttf, codePoint)) return false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = cellWidth;
    TTF_GlyphMetrics32(font.ttf, codePoint, &minX, &maxX, &minY, &maxY, &advance);
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font.ttf, codePoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return true;  // nothing to show (a space)
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!surface) return true;

    // The surface starts at the pen, or at the ink where it reaches left of
    // the pen or above the ascent.
    int surfaceTop = 0;
    if (surface->h > font.height) surfaceTop = -std::min(surface->h - font.height, std::max(0, maxY - font.ascent));
    glyph->left = (cellWidth - advance) / 2 + std::min(0, minX) - border;
    glyph->top = surfaceTop - border;
    glyph->width = surface->w + 2 * border;
    glyph->height = surface->h + 2 * border;
    glyph->fill.assign(glyph->width * glyph->height, 0);
    SDL_LockSurface(surface);
    for (int y = 0; y < surface->h; ++y) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        uint8_t* dst = &glyph->fill[(y + border) * glyph->width + border];
        for (int x = 0; x < surface->w; ++x) {
            const int alpha = row[x] >> 24;
            dst[x] = static_cast<uint8_t>(font.antialiased ? alpha : (alpha >= 128 ? 255 : 0));
        }
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return true;
}

Glyph BuildGlyph(const Font& font, const kit::Cp932Char& character) {
    Glyph glyph;
    const int cellWidth = font.halfWidth * character.bytes;
    const uint32_t codePoint = kit::Cp932CodePoint(character.code);
    const bool control = character.bytes == 1 && (character.code < 0x20 || character.code == 0x7F);
    if (control) return glyph;  // an empty cell
    if (codePoint == 0 || !RenderFaceGlyph(codePoint, cellWidth, font, font.edgeSize, &glyph))
        DrawMissingBox(cellWidth, font, font.edgeSize, &glyph);
    if (font.edgeSize > 0 && !glyph.fill.empty())
        GrowEdge(glyph.fill, glyph.width, glyph.height, font.edgeSize, font.antialiased, &glyph.edge);
    TrimGlyph(&glyph);
    return glyph;
}

const Glyph& FindGlyph(Font& font, const kit::Cp932Char& character) {
    int32_t& slot = font.glyphSlot[character.code];
    if (slot < 0) {
        slot = static_cast<int32_t>(font.glyphs.size());
        font.glyphs.push_back(BuildGlyph(font, character));
    }
    return font.glyphs[slot];
}

// Rasterises every character of a text that the font has not met yet.
void PrepareGlyphs(Font& font, const char* text) {
    kit::Cp932Char character;
    for (size_t at = 0; kit::NextCp932Char(text + at, SIZE_MAX - at, &character); at += character.bytes)
        FindGlyph(font, character);
}

// ---- Measuring and drawing ---------------------------------------------------

int64_t TextWidth(const Font& font, const char* text, size_t byteCount) {
    int64_t width = 0;
    kit::Cp932Char character;
    for (size_t at = 0; kit::NextCp932Char(text + at, byteCount - at, &character); at += character.bytes)
        width += static_cast<int64_t>(font.halfWidth) * character.bytes;
    return width;
}

#pragma GCC push_options
#pragma GCC optimize("O3")
// Where neighbouring glyphs' boxes overlap, the text's mask keeps the larger
// coverage. Every glyph row of every text drawn passes through here.
KIT_VECTOR_CLONES void KeepLarger(uint8_t* __restrict mask, const uint8_t* __restrict glyph, int n) {
    for (int i = 0; i < n; ++i) mask[i] = std::max(mask[i], glyph[i]);
}
#pragma GCC pop_options

struct PlacedGlyph {
    const Glyph* glyph;
    int x, y;  // the box's top-left on the screen
};

// The masks of one text, cut to the screen, reused from call to call.
struct TextMasks {
    std::vector<PlacedGlyph> placed;
    std::vector<uint8_t> fill, edge;
};
TextMasks masks;

void DrawText(Font& font, int x, int y, const char* text, ColorValue color, ColorValue edgeColor) {
    // Glyphs reach at most about one cell height beyond their cell.
    const int64_t reach = font.height + font.edgeSize;
    if (static_cast<int64_t>(y) + font.height + reach <= 0 || static_cast<int64_t>(y) - reach >= SCREEN_HEIGHT) return;

    masks.placed.clear();
    int x1 = SCREEN_WIDTH, y1 = SCREEN_HEIGHT, x2 = 0, y2 = 0;
    int64_t pen = x;
    kit::Cp932Char character;
    for (size_t at = 0; kit::NextCp932Char(text + at, SIZE_MAX - at, &character); at += character.bytes) {
        const int64_t cell = static_cast<int64_t>(font.halfWidth) * character.bytes;
        if (pen - reach >= SCREEN_WIDTH) break;
        if (pen + cell + reach > 0) {
            const Glyph& glyph = FindGlyph(font, character);
            if (glyph.width > 0) {
                const int gx = static_cast<int>(pen + glyph.left), gy = y + glyph.top;
                const int cx1 = std::max(gx, 0), cy1 = std::max(gy, 0);
                const int cx2 = std::min(gx + glyph.width, SCREEN_WIDTH),
                          cy2 = std::min(gy + glyph.height, SCREEN_HEIGHT);
                if (cx1 < cx2 && cy1 < cy2) {
                    masks.placed.push_back({&glyph, gx, gy});
                    x1 = std::min(x1, cx1), y1 = std::min(y1, cy1);
                    x2 = std::max(x2, cx2), y2 = std::max(y2, cy2);
                }
            }
        }
        pen += cell;
    }
    if (masks.placed.empty()) return;

    const int width = x2 - x1, height = y2 - y1;
    const bool outlined = font.edgeSize > 0;
    masks.fill.assign(static_cast<size_t>(width) * height, 0);
    if (outlined) masks.edge.assign(masks.fill.size(), 0);
    for (const PlacedGlyph& placed : masks.placed) {
        const Glyph& glyph = *placed.glyph;
        const int gx1 = std::max(placed.x, x1), gx2 = std::min(placed.x + glyph.width, x2);
        const int gy1 = std::max(placed.y, y1), gy2 = std::min(placed.y + glyph.height, y2);
        for (int sy = gy1; sy < gy2; ++sy) {
            const size_t from = static_cast<size_t>(sy - placed.y) * glyph.width + (gx1 - placed.x);
            const size_t to = static_cast<size_t>(sy - y1) * width + (gx1 - x1);
            KeepLarger(masks.fill.data() + to, glyph.fill.data() + from, gx2 - gx1);
            if (outlined) KeepLarger(masks.edge.data() + to, glyph.edge.data() + from, gx2 - gx1);
        }
    }

    int red, green, blue;
    if (outlined) {
        // The fill is laid over the outline. Blended one after the other at a
        // strength s below full, the outline would show through the fill, so
        // it is thinned where the fill covers it: outline e(1-f)/(1-sf) then
        // fill f gives exactly the two layers composed first and blended once.
        const int strength =
            kit::drawState.blendMode == BLEND_ALPHA ? std::clamp(kit::drawState.blendStrength, 0, 255) : 255;
        if (strength < 255) {
            for (size_t i = 0; i < masks.edge.size(); ++i) {
                const int f = masks.fill[i];
                masks.edge[i] = static_cast<uint8_t>(masks.edge[i] * (255 - f) * 255 / (65025 - strength * f));
            }
        }
        kit::ColorComponents(edgeColor, &red, &green, &blue);
        kit::BlendCoverageMask(x1, y1, width, height, masks.edge.data(), width, red, green, blue);
    }
    kit::ColorComponents(color, &red, &green, &blue);
    kit::BlendCoverageMask(x1, y1, width, height, masks.fill.data(), width, red, green, blue);
}

}  // namespace

FontHandle CreateFontToHandle(const char* faceName, int size, int thickness, int fontType, int /*charSet*/,
                              int edgeSize, int italic, int /*handle*/, int /*id*/) {
    std::unique_ptr<Font> font = MakeFont(faceName, size, thickness, fontType, edgeSize, italic);
    if (!font) {
        kit::LogLine("Font \"%s\" size %d could not be created", faceName ? faceName : "", size);
        return -1;
    }
    fonts.push_back(std::move(font));
    return static_cast<FontHandle>(fonts.size() - 1);
}

int GetTextWidthWithFont(const char* text, int byteCount, FontHandle handle, int /*vertical*/) {
    const Font* font = FindFont(handle);
    if (!font || !text || byteCount <= 0) return 0;
    return static_cast<int>(std::min<int64_t>(TextWidth(*font, text, static_cast<size_t>(byteCount)), INT32_MAX));
}

int DrawTextWithFont(int x, int y, const char* text, ColorValue color, FontHandle handle, ColorValue edgeColor,
                     int /*vertical*/) {
    Font* font = FindFont(handle);
    if (!font || !text) return -1;
    DrawText(*font, x, y, text, color, edgeColor);
    return 0;
}

int DrawFormattedTextWithFont(int x, int y, ColorValue color, FontHandle handle, const char* format, ...) {
    Font* font = FindFont(handle);
    if (!font || !format) return -1;
    char buffer[512];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return -1;
    }
    if (static_cast<size_t>(length) < sizeof buffer) {
        va_end(again);
        DrawText(*font, x, y, buffer, color, 0);
        return 0;
    }
    std::vector<char> longer(static_cast<size_t>(length) + 1);
    std::vsnprintf(longer.data(), longer.size(), format, again);
    va_end(again);
    DrawText(*font, x, y, longer.data(), color, 0);
    return 0;
}

int DrawTextBuiltinFont(int x, int y, const char* text, ColorValue color, ColorValue /*edgeColor*/) {
    Font* font = BuiltinFont();
    if (!font || !text) return -1;
    DrawText(*font, x, y, text, color, 0);
    return 0;
}

int PrepareTextWithFont(const char* text, FontHandle handle) {
    Font* font = FindFont(handle);
    if (!font || !text) return -1;
    PrepareGlyphs(*font, text);
    return 0;
}

int PrepareTextBuiltinFont(const char* text) {
    Font* font = BuiltinFont();
    if (!font || !text) return -1;
    PrepareGlyphs(*font, text);
    return 0;
}

namespace kit {

void ReleaseAllFonts() {
    for (auto& font : fonts) CloseFont(font.get());
    fonts.clear();
    CloseFont(builtinFont.get());
    builtinFont.reset();
    builtinFontTried = false;
    masks = TextMasks{};
    if (ttfStarted) {
        TTF_Quit();
        ttfStarted = false;
    }
    if (fontconfigStarted) {
        FcFini();
        fontconfigStarted = false;
    }
}

}  // namespace kit
