// The kit: the game's one door to the window, the back buffer, pictures,
// text, sound, music, input, the clock and random numbers. Handles are plain
// ints; -1 is never a valid handle, and every operation given an invalid
// handle does nothing (drawing draws nothing, playing plays nothing).
#pragma once

#include <cstdint>

using ImageHandle = int;
using SoundHandle = int;
using FontHandle = int;
using ColorValue = unsigned int;  // a pixel of the back buffer (RGB 5-6-5)

// ---- Window and frame ------------------------------------------------------
int SetMainWindowCaption(const char* caption);
int SetMainWindowIconId(int iconId);  // 101: the game's own icon
int ChangeWindowMode(int windowed);   // 1: a 640 x 480 window instead of full screen
int SetScreenMode(int width, int height, int colorBits, int refreshRate);
int InitializeKit();  // 0, or -1 when the kit cannot start
int ShutdownKit();

constexpr int TARGET_BACK_BUFFER = -2;
int SelectDrawTarget(int target);
// 0 while the game may go on; -1 once the window is gone. While the window is
// inactive it waits until it is active again (the music plays on).
int ProcessMessage();
int ClearScreen();  // the back buffer to black
int FlipScreen();   // presents the back buffer, waiting for the vertical blank

// ---- Pictures ---------------------------------------------------------------
ImageHandle LoadImageFile(const char* path, int reserved);
// Cuts the picture row by row into cells, writing one handle per cell into
// slots[0..cellCount-1]. All or nothing: 0 on success, -1 with every slot -1.
int LoadImageFileDivided(const char* path, int cellCount, int columns, int rows, int cellWidth, int cellHeight,
                         ImageHandle* slots, int reserved);
int DeleteImage(ImageHandle image, int reserved);
int GetImageSize(ImageHandle image, int* width, int* height);  // outputs untouched when invalid

// ---- Drawing ----------------------------------------------------------------
// transparent = 1 leaves out pixels of alpha 0 (black ones in pictures without
// alpha) and blends by the picture's alpha.
int DrawImage(int x, int y, ImageHandle image, int transparent);
// Scaled into [x1, x2) x [y1, y2), nearest texel.
int DrawImageStretched(int x1, int y1, int x2, int y2, ImageHandle image, int transparent);
// Filled when fill is 1: [x1, x2) x [y1, y2).
int DrawRectangle(int x1, int y1, int x2, int y2, ColorValue color, int fill);
ColorValue MakeColorValue(int red, int green, int blue);

constexpr int BLEND_NONE = 0;
constexpr int BLEND_ALPHA = 1;
int SetBlendMode(int mode, int strength);              // strength 0..255
int SetDrawBrightness(int red, int green, int blue);   // 0..255 each
int SetClipRectangle(int x1, int y1, int x2, int y2);  // later draws touch [x1, x2) x [y1, y2) only

// ---- Text (code page 932 bytes) ------------------------------------------------
constexpr int FONT_OUTLINED_ANTIALIASED = 3;
// Size 0 (or below) is a height of 16 pixels; font type bit 1 antialiases,
// bit 0 adds an outline of edgeSize pixels (1 when -1) in each call's edge
// colour; thickness 7..9 is bold. -1 when no face can be opened. Drawing
// returns 0, or -1 for an invalid font or a null text (drawing nothing).
FontHandle CreateFontToHandle(const char* faceName, int size, int thickness, int fontType, int charSet = -1,
                              int edgeSize = -1, int italic = 0, int handle = -1, int id = -1);
// The summed advance of the first byteCount bytes; a two-byte character cut
// after its first byte does not count. Every font is fixed-pitch: a one-byte
// character is one half-width cell, a two-byte character two. 0 for an
// invalid font, a null text or a count below 1. Texts are laid out
// horizontally only (vertical is not used).
int GetTextWidthWithFont(const char* text, int byteCount, FontHandle font, int vertical = 0);
int DrawTextWithFont(int x, int y, const char* text, ColorValue color, FontHandle font, ColorValue edgeColor = 0,
                     int vertical = 0);
int DrawFormattedTextWithFont(int x, int y, ColorValue color, FontHandle font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
// The kit's own 16-pixel font, without outline.
int DrawTextBuiltinFont(int x, int y, const char* text, ColorValue color, ColorValue edgeColor = 0);
// Rasterises the characters of a text ahead of its first drawing, so that
// the frame that first shows it costs no more than the next; what is drawn
// is the same either way. 0, or -1 for an invalid font or a null text.
int PrepareTextWithFont(const char* text, FontHandle font);
int PrepareTextBuiltinFont(const char* text);

// ---- Sound and music ----------------------------------------------------------
SoundHandle LoadSoundFile(const char* path, int bufferCount, int reserved);
constexpr int PLAY_BACKGROUND = 1;
constexpr int PLAY_LOOP = 3;
// Starts the sound from its beginning on the next of its buffers, at once.
int PlaySoundHandle(SoundHandle sound, int playType = PLAY_BACKGROUND, int fromStart = 1);
int PlayMusicFile(const char* path, int playType);  // replaces the music; loops with PLAY_LOOP
int StopMusicPlayback();
int IsMusicPlaying();            // 1 or 0
int SetMusicVolume(int volume);  // 0..255

// ---- Input --------------------------------------------------------------------
constexpr int INPUT_DOWN = 0x01;
constexpr int INPUT_LEFT = 0x02;
constexpr int INPUT_RIGHT = 0x04;
constexpr int INPUT_UP = 0x08;
constexpr int INPUT_BUTTON_A = 0x10;
constexpr int INPUT_BUTTON_B = 0x20;
constexpr int INPUT_KEYS_AND_PAD1 = 0x1001;
int GetPadInputBits(int source);
// Fills 256 bytes, indexed by PC set-1 scan code (extended keys + 128):
// 1 for a key that is down, 0 for one that is up.
int GetAllKeyStates(unsigned char keys[256]);

// Set-1 scan codes of the keys the game and its tests name.
constexpr int SCAN_ESCAPE = 0x01;
constexpr int SCAN_Z = 0x2C;
constexpr int SCAN_X = 0x2D;
constexpr int SCAN_KEYPAD_8 = 0x48;
constexpr int SCAN_KEYPAD_4 = 0x4B;
constexpr int SCAN_KEYPAD_6 = 0x4D;
constexpr int SCAN_KEYPAD_2 = 0x50;
constexpr int SCAN_F12 = 0x58;
constexpr int SCAN_UP = 0xC8;
constexpr int SCAN_LEFT = 0xCB;
constexpr int SCAN_RIGHT = 0xCD;
constexpr int SCAN_DOWN = 0xD0;

// ---- Clock and random numbers -------------------------------------------------------
int GetTickMilliseconds(int reserved);  // only differences are meaningful
int GetRandomUpTo(int max);             // uniform over 0..max inclusive

// ---- The two operations the game asks of the system directly ------------------------
// A Yes/No question box: 1 Yes, 0 No, -1 when it cannot be shown.
int AskYesNoQuestion(const char16_t* caption, const char16_t* text);
void SleepMilliseconds(int milliseconds);
// Tells the player of a fault the game cannot go on from (a broken stage
// file): a message box when a window can show one, and a line in Log.txt
// always. UTF-8 texts.
void ShowErrorMessage(const char* title, const char* text);
// One line of the game's own in Log.txt (on standard error where Log.txt
// cannot take it), for what the player should know but play goes on from.
// The text is written as it is, never read as a format.
void AddLogLine(const char* text);
