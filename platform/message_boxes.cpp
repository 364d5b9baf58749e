// The question box asked before the kit starts, and the error box for a fault
// the game cannot go on from.
#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace kit {

namespace {

// Message boxes are left out where nobody could answer them: headless runs
// and SDL's display-less drivers.
bool CanShowBoxes() {
    // Headless runs never show boxes. Otherwise the driver name comes from SDL once video is up,
    // or from the SDL_VIDEODRIVER environment variable before that; only the dummy and offscreen
    // drivers are refused, and no name at all counts as able.
    if (KitHeadless()) return false;
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : SDL_getenv("SDL_VIDEODRIVER");
    return !driver || (std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0);
}

// Encodes one code point by its range; for example 0xE9 is below 0x800 and becomes the two bytes
// 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Utf16ToUtf8(const char16_t* text) {
    std::string out;
    if (!text) return out;
    for (const char16_t* p = text; *p; ++p) {
        char32_t c = *p;
        // A high surrogate followed by a low one is joined: D83D DE00 gives 0x10000 + (0x3D << 10)
        // + 0x200 = 0x1F600. Reading p[1] stays in bounds, since the terminating 0 fails the range
        // test.
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace kit

using namespace kit;

int AskYesNoQuestion(const char16_t* caption, const char16_t* text) {
    int configured = KitQuestionAnswer();
    // A configured answer returns before any conversion or box, which is how tests answer without
    // a display.
    if (configured != -2) return configured;
    std::string title = Utf16ToUtf8(caption), message = Utf16ToUtf8(text);
    if (!CanShowBoxes()) {
        // The question comes before the kit starts, so the line is held until Log.txt is made
        // fresh.
        LogLineAtStart("The question \"%s\" could not be shown (no display); the game starts in full screen",
                       message.c_str());
        return -1;
    }
    // The buttons speak the question's language.
    // clang-format off
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "\xE3\x81\xAF\xE3\x81\x84"},             // hai
        {0, 0, "\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88"},                                   // iie
    };
    // clang-format on
    SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), message.c_str(), 2, buttons, nullptr};
    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        LogLineAtStart("The question \"%s\" could not be shown (%s); the game starts in full screen", message.c_str(),
                       SDL_GetError());
        return -1;
    }
    // Only the two button ids map to 1 and 0; anything else, including the -1 left when no button
    // was chosen, gives -1.
    return chosen == 1 ? 1 : chosen == 0 ? 0 : -1;
}

namespace kit {

void TellWithoutLog(const char* title, const char* text) {
    // Standard error takes the text when no box can be shown or showing it fails.
    if (CanShowBoxes() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr) == 0) return;
    std::fprintf(stderr, "%s: %s\n", title, text);
}

}  // namespace kit

void ShowErrorMessage(const char* title, const char* text) {
    // The line is logged before any box, so it is written even when no box can appear.
    LogLine("%s: %s", title ? title : "", text ? text : "");
    if (CanShowBoxes())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title ? title : "", text ? text : "", KitWindow());
}
