// Reading the game's texts, which are code page 932 (Shift-JIS) bytes.
#include <iconv.h>

#include <cstring>

#include "platform/kit_internal.h"

namespace kit {

namespace {

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

}  // namespace

bool NextCp932Char(const char* text, size_t available, Cp932Char* out) {
    if (available == 0) return false;
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    if (lead == 0) return false;
    if (!IsLeadByte(lead)) {
        *out = {lead, 1};
        return true;
    }
    // A lead byte with nothing after it is a character cut in two: the text ends here.
    if (available < 2 || text[1] == 0) return false;
    const unsigned char trail = static_cast<unsigned char>(text[1]);
    if (!IsTrailByte(trail)) {
        // The lead byte alone is the broken character; what follows is read afresh.
        *out = {lead, 1};
        return true;
    }
    *out = {lead << 8 | trail, 2};
    return true;
}

uint32_t Cp932CodePoint(int code) {
    if (code < 0x80) return static_cast<uint32_t>(code);
    if (code >= 0xA1 && code <= 0xDF) return 0xFF61 + static_cast<uint32_t>(code - 0xA1);  // half-width katakana
    if (code < 0x100) return 0;  // 0x80, 0xA0, 0xFD..0xFF and lone lead bytes name no character

    // Two-byte characters go through the C library's own code page table; this
    // runs once per character and font, when its glyph is first drawn.
    static iconv_t converter = iconv_open("UTF-32LE", "CP932");
    if (converter == reinterpret_cast<iconv_t>(-1)) return 0;
    char in[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    unsigned char outBytes[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(outBytes);
    size_t inLeft = sizeof in, outLeft = sizeof outBytes;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) || inLeft != 0 || outLeft != 4)
        return 0;
    return outBytes[0] | outBytes[1] << 8 | outBytes[2] << 16 | static_cast<uint32_t>(outBytes[3]) << 24;
}

}  // namespace kit
