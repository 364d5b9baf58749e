// Keyboard and the first joypad: the game's state word and its key table by
// PC set-1 scan code.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "platform/kit_internal.h"

namespace kit {

namespace {

// When set, keys and pad come from scriptedKeys and scriptedPad instead of SDL, and OpenFirstPad
// takes no device; StartInput sets it.
bool inputScripted = false;
// Indexed by set-1 code, the same layout ReadKeys fills, so scripted entries are copied as they
// stand, including codes SCAN_CODES never produces.
unsigned char scriptedKeys[256];
int scriptedPad = 0;

// Set only when the pad opened with a mapping; joystick then points at the controller's own
// joystick, which is why ClosePad closes one or the other and never both.
SDL_GameController* controller = nullptr;
SDL_Joystick* joystick = nullptr;  // the pad in use, whether mapped or raw

// SDL scancodes are USB HID usages; these are their set-1 codes (extended
// keys, E0-prefixed, are +128).
// clang-format off
constexpr std::pair<int, int> SCAN_CODES[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_INTERNATIONAL2, 0x70}, {SDL_SCANCODE_INTERNATIONAL1, 0x73},
    {SDL_SCANCODE_INTERNATIONAL4, 0x79}, {SDL_SCANCODE_INTERNATIONAL5, 0x7B},
    {SDL_SCANCODE_INTERNATIONAL3, 0x7D}, {SDL_SCANCODE_KP_EQUALS, 0x8D},
    {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D}, {SDL_SCANCODE_KP_DIVIDE, 0xB5},
    {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8}, {SDL_SCANCODE_PAUSE, 0xC5},
    {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8}, {SDL_SCANCODE_PAGEUP, 0xC9},
    {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD}, {SDL_SCANCODE_END, 0xCF},
    {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_INSERT, 0xD2},
    {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB}, {SDL_SCANCODE_RGUI, 0xDC},
    {SDL_SCANCODE_APPLICATION, 0xDD},
};
// clang-format on

// The keys assigned to the state word's bits.
// clang-format off
constexpr std::pair<int, int> KEY_BITS[] = {
    {SCAN_DOWN, INPUT_DOWN},   {SCAN_KEYPAD_2, INPUT_DOWN},  {SCAN_LEFT, INPUT_LEFT},
    {SCAN_KEYPAD_4, INPUT_LEFT}, {SCAN_RIGHT, INPUT_RIGHT}, {SCAN_KEYPAD_6, INPUT_RIGHT},
    {SCAN_UP, INPUT_UP},       {SCAN_KEYPAD_8, INPUT_UP},    {SCAN_Z, INPUT_BUTTON_A},
    {SCAN_X, INPUT_BUTTON_B},
};
// clang-format on

void ReadKeys(unsigned char keys[256]) {
    if (inputScripted) {
        std::memcpy(keys, scriptedKeys, 256);
        return;
    }
    // Cleared first, so any key missing from SDL's state or from SCAN_CODES reads as up.
    std::memset(keys, 0, 256);
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    if (!state) return;
    // Scancodes at or past count lie outside SDL's array and are skipped. For example,
    // SDL_SCANCODE_UP held sets keys[0xC8].
    for (auto [scancode, code] : SCAN_CODES)
        if (scancode < count && state[scancode]) keys[code] = 1;
}

void ClosePad() {
    if (controller) SDL_GameControllerClose(controller);
    else if (joystick) SDL_JoystickClose(joystick);
    controller = nullptr;
    joystick = nullptr;
}

// Takes up the first pad there is, when none is in use.
void OpenFirstPad() {
    // At most one pad is held at a time. Scripted runs never open one, and neither does a run
    // whose joystick subsystem failed to start.
    if (joystick || inputScripted || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    for (int i = 0; i < SDL_NumJoysticks() && !joystick; ++i) {
        // If a device reports a mapping but fails to open as a controller, controller stays null
        // and the else branch opens it raw. If both fail, joystick stays null and the loop tries
        // the next index.
        if (SDL_IsGameController(i) && (controller = SDL_GameControllerOpen(i)))
            joystick = SDL_GameControllerGetJoystick(controller);
        else joystick = SDL_JoystickOpen(i);
    }
}

int ReadPad() {
    // Scripted bits are returned as given, without JoypadBitsFromReading.
    if (inputScripted) return scriptedPad;
    if (!joystick) return 0;
    // Fields that a branch below does not set keep JoypadReading's defaults.
    JoypadReading reading;
    if (controller) {
        SDL_GameController* c = controller;
        // Mapped pad: the left stick, the d-pad and the A and B buttons.
        reading.stickX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        reading.stickY = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
        reading.up = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP);
        reading.down = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        reading.left = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        reading.right = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        reading.button1 = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A);
        reading.button2 = SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B);
    } else {
        SDL_Joystick* j = joystick;
        // Raw pad: axes 0 and 1 are read only when both exist, and hat 0 only when there is a hat;
        // buttons 0 and 1 stand for A and B.
        if (SDL_JoystickNumAxes(j) >= 2) {
            reading.stickX = SDL_JoystickGetAxis(j, 0);
            reading.stickY = SDL_JoystickGetAxis(j, 1);
        }
        if (SDL_JoystickNumHats(j) >= 1) {
            Uint8 hat = SDL_JoystickGetHat(j, 0);
            // A diagonal sets two flags; SDL_HAT_RIGHTUP, for instance, sets both up and right.
            reading.up = hat & SDL_HAT_UP;
            reading.down = hat & SDL_HAT_DOWN;
            reading.left = hat & SDL_HAT_LEFT;
            reading.right = hat & SDL_HAT_RIGHT;
        }
        reading.button1 = SDL_JoystickGetButton(j, 0);
        reading.button2 = SDL_JoystickGetButton(j, 1);
    }
    // Both kinds of pad pass through the same dead zone and bit mapping.
    return JoypadBitsFromReading(reading);
}

}  // namespace

// Scripted keys set before the kit starts hold from its first frame; they
// are let go when it stops.
void StartInput(bool scripted) {
    inputScripted = scripted;
    // Any pad held from an earlier start is let go, so switching to scripted input leaves no
    // device open.
    ClosePad();
    // A pad is looked for only when the subsystems start (SDL returns 0); a failed start leaves
    // the pad inputs at 0.
    if (!scripted && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK) == 0) OpenFirstPad();
}

void StopInput() {
    DetachVirtualJoypad();
    ClosePad();
    // Zeroed so that the next scripted start has every key up unless SetScriptedKeys is called
    // before it.
    std::memset(scriptedKeys, 0, sizeof scriptedKeys);
    scriptedPad = 0;
}

void HandleInputEvent(const void* sdlEvent) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    if (event.type == SDL_JOYDEVICEADDED) {
        // Takes the new device only when no pad is held.
        OpenFirstPad();
    } else if (event.type == SDL_JOYDEVICEREMOVED) {
        // Removal of any other device is ignored. Losing ours closes it and looks again, so a
        // remaining pad takes over.
        if (joystick && SDL_JoystickInstanceID(joystick) == event.jdevice.which) {
            ClosePad();
            OpenFirstPad();
        }
    }
}

}  // namespace kit

using namespace kit;

// A linear search of SCAN_CODES. SDL_SCANCODE_UP gives 0xC8, and a usage not in the table gives 0,
// a code the table never produces.
int ScanCodeOfUsbKey(int usage) {
    for (auto [scancode, code] : SCAN_CODES)
        if (scancode == usage) return code;
    return 0;
}

int JoypadBitsFromReading(const JoypadReading& reading) {
    // About 30 % of full deflection: a resting stick never walks the hero.
    constexpr int DEAD_ZONE = 32767 * 3 / 10;
    int bits = 0;
    // The d-pad and the stick are combined with OR, so a d-pad press and a stick pushed the other
    // way can set both opposing bits.
    if (reading.down || reading.stickY > DEAD_ZONE) bits |= INPUT_DOWN;
    if (reading.left || reading.stickX < -DEAD_ZONE) bits |= INPUT_LEFT;
    if (reading.right || reading.stickX > DEAD_ZONE) bits |= INPUT_RIGHT;
    if (reading.up || reading.stickY < -DEAD_ZONE) bits |= INPUT_UP;
    if (reading.button1) bits |= INPUT_BUTTON_A;
    if (reading.button2) bits |= INPUT_BUTTON_B;
    return bits;
}

int GetAllKeyStates(unsigned char keys[256]) {
    // On success all 256 entries are written, from SDL or from the scripted table.
    if (!keys) return -1;
    ReadKeys(keys);
    return 0;
}

int GetPadInputBits(int source) {
    int bits = 0;
    // Bit 0x1000 selects the keyboard and 0x0001 the pad, and their bits are combined. With source
    // 0x1001, Z held and the pad pushed right, the result is INPUT_BUTTON_A | INPUT_RIGHT. Each
    // direction has two keys, the arrow and the keypad digit.
    if (source & 0x1000) {
        unsigned char keys[256];
        ReadKeys(keys);
        for (auto [code, bit] : KEY_BITS)
            if (keys[code]) bits |= bit;
    }
    if (source & 0x0001) bits |= ReadPad();
    return bits;
}

void SetScriptedKeys(const unsigned char keys[256]) {
    // A null table is ignored, and the previous scripted keys remain.
    if (keys) std::memcpy(scriptedKeys, keys, sizeof scriptedKeys);
}

// Taken as state-word bits and returned as they stand by ReadPad while input is scripted.
void SetScriptedJoypad(int padBits) { scriptedPad = padBits; }

namespace {
// The device index SDL returned on attaching, or -1 when none is attached.
int virtualDevice = -1;
// Kept apart from joystick, which is the game's own handle when OpenFirstPad has taken this
// device.
SDL_Joystick* virtualPad = nullptr;  // our own hold on it, to set its state
}  // namespace

int AttachVirtualJoypad() {
    // Only one virtual pad at a time, and only while the joystick subsystem is running.
    if (virtualPad || !SDL_WasInit(SDL_INIT_JOYSTICK)) return -1;
    // Two axes, two buttons and a hat: a plain pad that has no mapping.
    virtualDevice = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 2, 1);
    if (virtualDevice < 0) return -1;
    virtualPad = SDL_JoystickOpen(virtualDevice);
    // Attached but not opened still counts as failure, and virtualPad stays null.
    return virtualPad ? 0 : -1;
}

int SetVirtualJoypad(const JoypadReading& r) {
    if (!virtualPad) return -1;
    // Clamps to the Sint16 range; 40000 becomes 32767 and -40000 becomes -32768.
    auto axis = [](int v) { return Sint16(v < -32768 ? -32768 : v > 32767 ? 32767 : v); };
    Uint8 hat = (r.up ? SDL_HAT_UP : 0) | (r.down ? SDL_HAT_DOWN : 0) | (r.left ? SDL_HAT_LEFT : 0) |
                (r.right ? SDL_HAT_RIGHT : 0);
    // Axes 0 and 1, hat 0 and buttons 0 and 1 are exactly what ReadPad's raw branch reads. So
    // while this is the pad in use, a reading set here comes back through the same dead zone and
    // bit mapping.
    SDL_JoystickSetVirtualAxis(virtualPad, 0, axis(r.stickX));
    SDL_JoystickSetVirtualAxis(virtualPad, 1, axis(r.stickY));
    SDL_JoystickSetVirtualHat(virtualPad, 0, hat);
    SDL_JoystickSetVirtualButton(virtualPad, 0, r.button1);
    SDL_JoystickSetVirtualButton(virtualPad, 1, r.button2);
    return 0;
}

int DetachVirtualJoypad() {
    if (!virtualPad) return -1;
    // Closes only this handle; a handle OpenFirstPad took on the same device is closed by
    // ClosePad.
    SDL_JoystickClose(virtualPad);
    virtualPad = nullptr;
    // Device indices shift as pads come and go: find ours among the virtual ones.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickIsVirtual(i)) {
            // Detaches the first virtual device in index order.
            SDL_JoystickDetachVirtual(i);
            break;
        }
    // Reset so that a later AttachVirtualJoypad can start afresh.
    virtualDevice = -1;
    return 0;
}
