/*
 * Turns the script's text into ScriptStep records, one for each line that is not blank and not a
 * comment, each giving the scan codes and first-joypad bits held from its frame on. Key words are
 * matched by exact name against a fixed table, so "Up" is an unknown key. Frame numbers are
 * checked by hand before conversion. Any fault clears the steps gathered so far and reports the
 * line number.
 */
#include "input_script.h"

#include <cstring>
#include <sstream>

#include "platform/kit.h"

namespace {

// An entry with scanCode 0 sets only padBit. Keyboard entries carry padBit 0, so OR-ing it into
// padBits changes nothing for them.
struct KeyName {
    const char* name;
    int scanCode;  // 0 for a joypad bit
    int padBit;
};

// clang-format off
constexpr KeyName keyNames[] = {
    {"up", SCAN_UP, 0},           {"down", SCAN_DOWN, 0},
    {"left", SCAN_LEFT, 0},       {"right", SCAN_RIGHT, 0},
    {"z", SCAN_Z, 0},             {"x", SCAN_X, 0},
    {"esc", SCAN_ESCAPE, 0},      {"f12", SCAN_F12, 0},
    {"kp8", SCAN_KEYPAD_8, 0},    {"kp2", SCAN_KEYPAD_2, 0},
    {"kp4", SCAN_KEYPAD_4, 0},    {"kp6", SCAN_KEYPAD_6, 0},
    {"pad-up", 0, INPUT_UP},      {"pad-down", 0, INPUT_DOWN},
    {"pad-left", 0, INPUT_LEFT},  {"pad-right", 0, INPUT_RIGHT},
    {"pad-1", 0, INPUT_BUTTON_A}, {"pad-2", 0, INPUT_BUTTON_B},
};
// clang-format on

const KeyName* FindKey(const std::string& word) {
    for (const KeyName& key : keyNames)
        if (word == key.name) return &key;
    return nullptr;
}

// A frame number: decimal digits only, from 1 to 999999999.
bool ParseFrame(const std::string& word, int& frame) {
    // Nine digits at most keeps std::stoi within int range. "0" and "000" pass the digit check but
    // fail the test against 1.
    if (word.empty() || word.size() > 9) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    frame = std::stoi(word);
    return frame >= 1;
}

}  // namespace

bool ParseInputScript(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        steps.clear();
        return false;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::string word;
        // Only a first word starting with '#' makes a comment. A '#' word later on a line is an
        // unknown key.
        if (!(words >> word) || word[0] == '#') continue;  // blank line or comment
        ScriptStep step;
        if (!ParseFrame(word, step.frame)) return fail("bad frame number \"" + word + "\"");
        // Frames must rise strictly, so two lines for the same frame fail, as does a line going
        // back.
        if (!steps.empty() && step.frame <= steps.back().frame)
            return fail("frame " + word + " does not come after frame " + std::to_string(steps.back().frame));
        int keyCount = 0;
        bool none = false;
        while (words >> word) {
            if (word == "none") {
                none = true;
                continue;
            }
            const KeyName* key = FindKey(word);
            if (!key) return fail("unknown key \"" + word + "\"");
            if (key->scanCode) step.keys[key->scanCode] = 1;
            step.padBits |= key->padBit;
            ++keyCount;
        }
        // A line needs either "none" or at least one key, never both. Repeated keys, or "none
        // none", pass.
        if (none == (keyCount > 0)) return fail(none ? "\"none\" together with keys" : "no keys (write \"none\")");
        steps.push_back(step);
    }
    return true;
}
