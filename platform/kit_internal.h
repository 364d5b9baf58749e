// What the parts of the kit share among themselves. Nothing outside
// platform/ includes this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace kit {

// The back buffer, 640 x 480 RGB 5-6-5, row by row.
extern uint16_t backBuffer[640 * 480];

// Blends a coverage mask (0 none .. 255 full) of one colour into the back
// buffer with its top-left at (x, y), under the current blend mode and
// strength, brightness and clip rectangle. Text is drawn through this.
void BlendCoverageMask(int x, int y, int width, int height, const uint8_t* coverage, int pitch, int red, int green,
                       int blue);

// The red, green and blue (0..255) of a colour value.
void ColorComponents(unsigned int color, int* red, int* green, int* blue);

// A path as the game spells it, resolved on a file system whose names are
// case-sensitive: where the exact name is missing, each part of the path is
// matched regardless of case, as the game's original platform did.
std::string ResolvePath(const char* path);

// One line in Log.txt, in the folder the program started in; on standard
// error when Log.txt cannot be written.
void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A line said before the kit starts (the start-up question's): held until
// the start makes Log.txt fresh and written first in it, so a copy that never
// starts leaves the running copy's Log.txt alone.
void LogLineAtStart(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A message box owned by no window, or standard error where no display can
// show one; Log.txt is not touched.
void TellWithoutLog(const char* title, const char* text);

// Text: releases every font (called by ShutdownKit).
void ReleaseAllFonts();

// ---- Shared among the kit's own parts ---------------------------------------

// The pixel loops are built twice, for plain x86-64 and for AVX2, and the
// machine's own picks one at load time.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KIT_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define KIT_VECTOR_CLONES
#endif

// The draw state, as SetBlendMode, SetDrawBrightness and SetClipRectangle left
// it; the clip rectangle is already cut to the screen.
struct DrawState {
    int blendMode = 0;
    int blendStrength = 255;
    int red = 255, green = 255, blue = 255;
    int clipX1 = 0, clipY1 = 0, clipX2 = 640, clipY2 = 480;
};
extern DrawState drawState;
void ResetDrawState();

// A decoded picture as the drawing code wants it: RGB 5-6-5 colours and an
// alpha plane (for pictures without alpha: 0 on pure black, 255 elsewhere),
// with each row cut into runs of equal kind so transparent drawing skips
// the empty ones and copies the solid ones.
enum RunKind : uint8_t { RUN_CLEAR = 0, RUN_SOLID = 1, RUN_PARTIAL = 2 };
struct PixelRun {
    uint16_t start;
    uint16_t length;
    uint8_t kind;
};
struct PictureData {
    int width = 0, height = 0;
    bool hasAlpha = false;          // alpha from the file (or its "_a" companion)
    std::vector<uint16_t> colors;   // width * height
    std::vector<uint8_t> alpha;     // width * height
    std::vector<PixelRun> runs;     // every row's runs, left to right
    std::vector<uint32_t> rowRuns;  // height + 1 offsets into runs
};
// What a handle names: a whole picture or one cell of a sheet.
struct Picture {
    std::shared_ptr<const PictureData> data;
    int x = 0, y = 0, width = 0, height = 0;
};
// The picture behind a handle, or nullptr for an invalid one.
const Picture* FindPicture(int handle);
// Builds the runs of a picture whose colours and alpha are filled in.
void BuildPixelRuns(PictureData& picture);
// Makes a handle for a picture built in memory (for the kit's own drawing and
// its tests).
int AddPicture(std::shared_ptr<const PictureData> data, int x, int y, int width, int height);
void ReleaseAllPictures();
void ReleaseAllSounds();

// Start-up options of the kit now running, and whether it runs.
extern bool kitRunning;
bool KitHeadless();
bool KitVirtualClock();
bool KitScriptedInput();
int KitQuestionAnswer();
// The window (nullptr before the kit starts), to own message boxes.
SDL_Window* KitWindow();

// Clock and random numbers: restarted by InitializeKit.
void StartClock(bool virtualClock);
void SeedRandom(uint64_t seed);

// Input: restarted by InitializeKit, pumped by ProcessMessage.
void StartInput(bool scripted);
void StopInput();
void HandleInputEvent(const void* sdlEvent);

// Sound: opened by InitializeKit (false when no device could open; the kit
// runs on, silent).
bool StartSound();
void StopSound();

// Log.txt: opened fresh in the working folder by InitializeKit.
void OpenLog();
void CloseLog();

// The whole of a file, or nothing when it cannot be read. why, when given,
// tells why it could not be (no right to open it, a folder in its place, a
// failed read, an empty file), and is left empty for a file that is simply
// missing or was read.
std::vector<uint8_t> ReadWholeFile(const std::string& path, std::string* why = nullptr);
// Why a file cannot be read (a folder in its place, no right to open it), or
// empty when it can be, or is simply missing.
std::string WhyUnreadable(const std::string& path);
// A file mapped read-only into memory, read where it lies instead of copied
// (a face, glyph by glyph); bytes is null when the file cannot be mapped or
// is empty.
struct MappedFile {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
};
MappedFile MapWholeFile(const std::string& path);
void UnmapFile(MappedFile& file);

// Converts UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const char16_t* text);

// Text: one character of a code page 932 text. code is the byte, or lead
// byte << 8 | trail byte; bytes is 1 or 2, also its width in half cells.
struct Cp932Char {
    int code;
    int bytes;
};
// The character at text[0], looking at no more than `available` bytes; false
// at the end: a NUL, no bytes left, or a two-byte character cut after its
// lead byte. A lead byte without a valid trail byte is a one-byte character.
bool NextCp932Char(const char* text, size_t available, Cp932Char* out);
// The Unicode code point of a character, 0 for one that names none.
uint32_t Cp932CodePoint(int code);

}  // namespace kit
