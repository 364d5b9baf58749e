// The key table by set-1 scan code, the joypad's reading and the state word
// that merges both.
#include "kit_fixture.h"

namespace {

// In this table, keys that set 1 marks as extended sit 0x80 above their plain partners: Return
// 0x1C and keypad Enter 0x9C, left Ctrl 0x1D and right Ctrl 0x9D. Usage 0 and the far-out usage
// 0x300 both give 0.
TEST(ScanCodes, UsbKeysMapToTheirSetOneCodes) {
    // USB HID usage -> set-1 code.
    // clang-format off
    const std::pair<int, int> cases[] = {
        {0x29, SCAN_ESCAPE}, {0x45, SCAN_F12},    {0x1D, SCAN_Z},        {0x1B, SCAN_X},
        {0x52, SCAN_UP},     {0x51, SCAN_DOWN},   {0x50, SCAN_LEFT},     {0x4F, SCAN_RIGHT},
        {0x60, SCAN_KEYPAD_8}, {0x5A, SCAN_KEYPAD_2}, {0x5C, SCAN_KEYPAD_4}, {0x5E, SCAN_KEYPAD_6},
        {0x04, 0x1E},        {0x28, 0x1C},        {0x2C, 0x39},          {0x58, 0x9C},  // A, Return, Space, keypad Enter
        {0xE0, 0x1D},        {0xE4, 0x9D},        {0x3A, 0x3B},          {0x4C, 0xD3},  // both Ctrls, F1, Delete
        {0x00, 0},           {0x300, 0},
    };
    // clang-format on
    for (auto [usage, code] : cases) EXPECT_EQ(ScanCodeOfUsbKey(usage), code) << "usage " << usage;
}

// 9000 on both axes stays inside the dead zone, while 12000 on one axis is past it. A full
// deflection of -32768 reports a direction on each axis at once.
TEST(JoypadReadings, DirectionsPastTheDeadZoneAndTwoButtons) {
    struct Case {
        const char* name;
        JoypadReading reading;
        int bits;
    };
    // A reading with only the stick set; everything else keeps JoypadReading's defaults.
    auto stick = [](int x, int y) {
        JoypadReading r;
        r.stickX = x;
        r.stickY = y;
        return r;
    };
    JoypadReading dpad;
    dpad.up = dpad.right = true;
    JoypadReading buttons;
    buttons.button1 = buttons.button2 = true;
    const Case cases[] = {
        {"at rest", stick(0, 0), 0},
        {"inside the dead zone", stick(9000, -9000), 0},
        {"past it to the right", stick(12000, 0), INPUT_RIGHT},
        {"full left and up", stick(-32768, -32768), INPUT_LEFT | INPUT_UP},
        {"down is positive y", stick(0, 32767), INPUT_DOWN},
        {"the d-pad", dpad, INPUT_UP | INPUT_RIGHT},
        {"buttons 1 and 2", buttons, INPUT_BUTTON_A | INPUT_BUTTON_B},
    };
    // Each case's name is reported with its failure.
    for (const Case& c : cases) EXPECT_EQ(JoypadBitsFromReading(c.reading), c.bits) << c.name;
}

using ScriptedInputTest = KitTest;

// Keypad 8, 2, 4 and 6 count as the arrows, and Z and X as buttons A and B. Opposite directions
// held together are both reported. The pad's bits join by OR, so X with the pad's B still gives
// only B.
TEST_F(ScriptedInputTest, KeysAndPadMergeIntoTheStateWord) {
    struct Case {
        std::vector<int> keys;
        int pad;
        int bits;
    };
    // clang-format off
    const Case cases[] = {
        {{}, 0, 0},
        {{SCAN_UP}, 0, INPUT_UP},
        {{SCAN_KEYPAD_8, SCAN_KEYPAD_2, SCAN_KEYPAD_4, SCAN_KEYPAD_6}, 0,
         INPUT_UP | INPUT_DOWN | INPUT_LEFT | INPUT_RIGHT},
        {{SCAN_LEFT, SCAN_RIGHT, SCAN_DOWN}, 0, INPUT_LEFT | INPUT_RIGHT | INPUT_DOWN},
        {{SCAN_Z}, INPUT_BUTTON_B, INPUT_BUTTON_A | INPUT_BUTTON_B},
        {{SCAN_X}, INPUT_BUTTON_B, INPUT_BUTTON_B},
        {{SCAN_ESCAPE, SCAN_F12}, INPUT_LEFT, INPUT_LEFT},  // keys of no bit
    };
    // clang-format on
    for (const Case& c : cases) {
        // A 256-byte table indexed by set-1 code, where 1 means held. GetAllKeyStates must hand
        // back exactly these bytes.
        unsigned char keys[256] = {};
        for (int k : c.keys) keys[k] = 1;
        SetScriptedKeys(keys);
        SetScriptedJoypad(c.pad);
        EXPECT_EQ(GetPadInputBits(INPUT_KEYS_AND_PAD1), c.bits);
        unsigned char seen[256];
        ASSERT_EQ(GetAllKeyStates(seen), 0);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(seen[i], keys[i]) << "key " << i;
    }
    // The sources apart: keyboard alone, pad alone.
    unsigned char keys[256] = {};
    keys[SCAN_Z] = 1;
    SetScriptedKeys(keys);
    SetScriptedJoypad(INPUT_DOWN);
    // 0x1000 asks for the keyboard alone and 0x0001 for the pad alone, so Z is seen as A only by
    // the first, and the pad's down only by the second.
    EXPECT_EQ(GetPadInputBits(0x1000), INPUT_BUTTON_A);
    EXPECT_EQ(GetPadInputBits(0x0001), INPUT_DOWN);
}

// A script set while the kit is stopped takes effect at the next start. A stop then releases every
// key, even with no new script before the following start.
TEST_F(ScriptedInputTest, KeysHeldBeforeTheStartHoldAndAreLetGoAtTheStop) {
    ShutdownKit();
    unsigned char keys[256] = {};
    keys[SCAN_RIGHT] = 1;
    SetScriptedKeys(keys);
    ASSERT_EQ(InitializeKit(), 0);
    EXPECT_EQ(GetPadInputBits(INPUT_KEYS_AND_PAD1), INPUT_RIGHT);
    ShutdownKit();
    ASSERT_EQ(InitializeKit(), 0);
    EXPECT_EQ(GetPadInputBits(INPUT_KEYS_AND_PAD1), 0);
}

}  // namespace

namespace {

// The real input path: no script, a pad plugged in while the kit runs.
class RealInputTest : public KitTest {
protected:
    // The base SetUp calls this through the virtual Options, so the real input path is chosen from
    // the first start. The other options stay the fixture's.
    KitStartOptions Options() override {
        KitStartOptions options = KitTest::Options();
        options.scriptedInput = false;
        return options;
    }
};

// The virtual pad's readings reach the state word only after ProcessMessage. Stick x 20000 is past
// the dead zone, so it reads as right.
TEST_F(RealInputTest, APadPluggedInWhileRunningIsTakenUpAndLetGo) {
    EXPECT_EQ(GetPadInputBits(INPUT_KEYS_AND_PAD1), 0);
    ASSERT_EQ(AttachVirtualJoypad(), 0);
    JoypadReading reading;
    reading.stickX = 20000;
    reading.up = true;
    reading.button2 = true;
    ASSERT_EQ(SetVirtualJoypad(reading), 0);
    ProcessMessage();
    EXPECT_EQ(GetPadInputBits(INPUT_KEYS_AND_PAD1), INPUT_RIGHT | INPUT_UP | INPUT_BUTTON_B);
    EXPECT_EQ(GetPadInputBits(0x1000), 0) << "the keyboard alone has none of it";

    // An all-default reading releases everything it had pressed.
    ASSERT_EQ(SetVirtualJoypad(JoypadReading{}), 0);
    ProcessMessage();
    EXPECT_EQ(GetPadInputBits(INPUT_KEYS_AND_PAD1), 0);

    reading = JoypadReading{};
    reading.button1 = true;
    // The result is left unchecked here; the state word below checks the effect.
    SetVirtualJoypad(reading);
    ProcessMessage();
    EXPECT_EQ(GetPadInputBits(INPUT_KEYS_AND_PAD1), INPUT_BUTTON_A);
    ASSERT_EQ(DetachVirtualJoypad(), 0);
    // The unplugging, too, is taken up only by ProcessMessage.
    ProcessMessage();
    EXPECT_EQ(GetPadInputBits(INPUT_KEYS_AND_PAD1), 0) << "an unplugged pad presses nothing";
}

}  // namespace
