// Buttons and keys with their edges, read through the real kit from scripted
// keyboard and joypad input.
#include <gtest/gtest.h>

#include <vector>

#include "shell/input.h"
#include "support/headless_kit.h"

namespace {

// Each test starts the real kit headless with nothing held and shuts it down after, then resets
// the start options ConfigureHeadlessKit set.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ConfigureHeadlessKit();
        ASSERT_EQ(InitializeKit(), 0);
        // Button and key states start idle, so the first scripted hold reads as a fresh press.
        ClearInput();
    }
    void TearDown() override {
        ShutdownKit();
        ResetKitStartOptions();
    }
};

// The order is the order of previousButtons: the tests compare previousButtons[i] with
// *allButtons[i], and index 4 is buttonA.
int* const allButtons[6] = {&buttonUp, &buttonDown, &buttonLeft, &buttonRight, &buttonA, &buttonB};

TEST_F(InputTest, EachKeyAndPadBitDrivesItsOwnButton) {
    struct Case {
        const char* name;
        int scanCode;  // 0: none
        int padBits;
        int button;  // index in allButtons
    };
    // clang-format off
    const Case cases[] = {
        {"cursor up", SCAN_UP, 0, 0},          {"keypad 8", SCAN_KEYPAD_8, 0, 0},  {"pad up", 0, INPUT_UP, 0},
        {"cursor down", SCAN_DOWN, 0, 1},      {"keypad 2", SCAN_KEYPAD_2, 0, 1},  {"pad down", 0, INPUT_DOWN, 1},
        {"cursor left", SCAN_LEFT, 0, 2},      {"keypad 4", SCAN_KEYPAD_4, 0, 2},  {"pad left", 0, INPUT_LEFT, 2},
        {"cursor right", SCAN_RIGHT, 0, 3},    {"keypad 6", SCAN_KEYPAD_6, 0, 3},  {"pad right", 0, INPUT_RIGHT, 3},
        {"Z", SCAN_Z, 0, 4},                   {"pad button 1", 0, INPUT_BUTTON_A, 4},
        {"X", SCAN_X, 0, 5},                   {"pad button 2", 0, INPUT_BUTTON_B, 5},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearInput();
        // Pad-only cases pass an empty key list rather than scan code 0, so no key is held at all.
        if (c.scanCode) HoldKeys({c.scanCode}, c.padBits);
        else HoldKeys({}, c.padBits);
        UpdateButtons();
        for (int i = 0; i < 6; ++i) {
            // Coming from a cleared state, one update moves only the mapped button from idle to
            // BUTTON_JUST_PRESSED; the other five stay BUTTON_IDLE.
            EXPECT_EQ(*allButtons[i], i == c.button ? BUTTON_JUST_PRESSED : BUTTON_IDLE) << "button " << i;
            EXPECT_EQ(previousButtons[i], *allButtons[i]) << "button " << i;
        }
    }
}

// What buttonA and the Esc entry read at each update while a sequence of
// holds is played; a step may also press and release before its update.
struct Step {
    bool z, pad1, esc;
    bool tapBeforeUpdate;  // Z and Esc pressed and released again before the update
    // buttonA and currentKeys[KEY_ESCAPE] as they must read after this step's update.
    int expectedA, expectedEscape;
};

TEST_F(InputTest, EdgeRuleOverSequencesOfUpdates) {
    constexpr int I = BUTTON_IDLE, H = BUTTON_HELD, P = BUTTON_JUST_PRESSED;
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the second case, Z gives P at the first update; pad button 1 alone keeps A held at the
    // second, and Z alone at the third, because either source holds the same button; only
    // releasing both returns it to I.
    const Case cases[] = {
        {"down at the first update, held, released, pressed again",
         {{true, false, true, false, P, P},
          {true, false, true, false, H, H},
          {true, false, true, false, H, H},
          {false, false, false, false, I, I},
          {true, false, true, false, P, P}}},
        {"Z and pad button 1 together make one press",
         {{true, true, false, false, P, I},
          {false, true, false, false, H, I},
          {true, false, false, false, H, I},
          {false, false, false, false, I, I}}},
        {"press and release between two updates is not seen",
         {{false, false, false, true, I, I}, {false, false, false, false, I, I}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearInput();
        int number = 0;
        for (const Step& s : c.steps) {
            ++number;
            if (s.tapBeforeUpdate) HoldKeys({SCAN_Z, SCAN_ESCAPE});
            // Indexed by set-1 scan code; any key not set here is released.
            unsigned char keys[256] = {};
            keys[SCAN_Z] = s.z;
            keys[SCAN_ESCAPE] = s.esc;
            SetScriptedKeys(keys);
            SetScriptedJoypad(s.pad1 ? INPUT_BUTTON_A : 0);
            UpdateButtons();
            UpdateKeys();
            EXPECT_EQ(buttonA, s.expectedA) << "update " << number;
            EXPECT_EQ(currentKeys[KEY_ESCAPE], s.expectedEscape) << "update " << number;
            // After each update the previous state equals the current one, which is what the next
            // update's edge test compares against.
            EXPECT_EQ(previousButtons[4], buttonA);
            EXPECT_EQ(previousKeys[KEY_ESCAPE], currentKeys[KEY_ESCAPE]);
        }
    }
}

TEST_F(InputTest, ClearInputForgetsEveryStateAndCounter) {
    HoldKeys({SCAN_Z, SCAN_UP, SCAN_ESCAPE}, INPUT_BUTTON_B);
    UpdateButtons();
    UpdateKeys();
    // Set by hand so the test proves ClearInput zeroes the hold counters too.
    upHoldFrames = 7;
    downHoldFrames = 3;
    ClearInput();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(*allButtons[i], BUTTON_IDLE);
        EXPECT_EQ(previousButtons[i], BUTTON_IDLE);
    }
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(currentKeys[i], 0) << i;
        EXPECT_EQ(previousKeys[i], 0) << i;
    }
    EXPECT_EQ(upHoldFrames, 0);
    EXPECT_EQ(downHoldFrames, 0);
    // Still held after the clear: a new press, as at program start.
    UpdateButtons();
    // The previous state was cleared to idle, so Z still being held reads as a new press.
    EXPECT_EQ(buttonA, BUTTON_JUST_PRESSED);
}

}  // namespace
