#include "screen_run.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "screens/ending.h"
#include "screens/logo_slide.h"
#include "screens/logo_zoom.h"
#include "screens/maker_logo.h"
#include "screens/manual.h"
#include "screens/screens_reset.h"
#include "screens/title_menu.h"
#include "screens/title_shatter.h"
#include "shell/frame_loop.h"
#include "shell/shell_reset.h"
#include "shell/trig_tables.h"

namespace {

// Where a screen hands over to a stage, the screens' run ends.
void StageStandIn() { currentScene = SCENE_QUIT; }

}  // namespace

SceneFunction screenScenes[SCENE_COUNT] = {
    SceneLogo,          // SCENE_LOGO
    SceneTitleShatter,  // SCENE_TITLE_SHATTER
    SceneLogoSlide,     // SCENE_LOGO_SLIDE
    SceneLogoZoom,      // SCENE_LOGO_ZOOM
    SceneTitleMenu,     // SCENE_TITLE_MENU
    SceneManual,        // SCENE_MANUAL
    StageStandIn,       // SCENE_STAGE_LOAD
    StageStandIn,       // SCENE_STAGE_INTRO
    StageStandIn,       // SCENE_PLAY
    StageStandIn,       // SCENE_SEAL_BROKEN
    StageStandIn,       // SCENE_STAGE_CLEAR
    StageStandIn,       // SCENE_GAME_OVER
    SceneEnding,        // SCENE_ENDING
};

namespace {

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint32_t Crc32(const uint8_t* data, size_t size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    PutBigEndian32(out, Crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) blocks: every decoder reads it.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t offset = 0;
    do {
        size_t length = std::min<size_t>(65535, raw.size() - offset);
        bool last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length));
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
        offset += length;
    } while (offset < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian32(out, (b << 16) | a);
    return out;
}

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path);
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool OnFramePresented(int frames, void* context) {
    GameRun& run = *static_cast<GameRun*>(context);
    // The scene of frame n + 2 reads the update at the end of pass n + 1,
    // which reads what is scripted now.
    if (run.input) {
        FrameInput input;
        run.input(frames + 2, input);
        SetScriptedKeys(input.keys);
        SetScriptedJoypad(input.pad);
    }
    return run.presented ? run.presented(frames) : true;
}

void ConfigureRun(GameRun& run) {
    ResetKitStartOptions();
    KitStartOptions options = HeadlessOptions(run.seed);
    options.onFramePresented = OnFramePresented;
    options.hookContext = &run;
    ConfigureKitStart(options);
    ResetShellState();
    ResetScreensState();
    if (run.prepare) run.prepare();
}

// What the scene of frame 2 reads is scripted before the first pass.
void ScriptFirstInput(GameRun& run) {
    FrameInput input;
    if (run.input) run.input(2, input);
    SetScriptedKeys(input.keys);
    SetScriptedJoypad(input.pad);
}

}  // namespace

KitStartOptions HeadlessOptions(uint64_t seed) {
    KitStartOptions options;
    options.headless = true;
    options.virtualClock = true;
    options.scriptedInput = true;
    options.randomSeed = seed;
    options.questionAnswer = 0;
    return options;
}

RunFolder::RunFolder() {
    previous_ = std::filesystem::current_path().string();
    std::string pattern = (std::filesystem::temp_directory_path() / "kelvara-screens-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
    folder_ = pattern;
    std::filesystem::current_path(folder_);
}

RunFolder::~RunFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void RunFolder::WritePicture(const std::string& path, int width, int height,
                             const std::function<Rgba(int x, int y)>& pixel) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(height) * (4 * width + 1));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) {
            Rgba c = pixel(x, y);
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    std::vector<uint8_t> header;
    PutBigEndian32(header, static_cast<uint32_t>(width));
    PutBigEndian32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    WriteFile(folder_ + "/" + path, png);
}

void RunFolder::WriteSolidPicture(const std::string& path, int width, int height, Rgba color) {
    WritePicture(path, width, height, [color](int, int) { return color; });
}

void RunFolder::WriteSound(const std::string& path, int milliseconds) {
    constexpr int rate = 22050;
    int samples = rate * milliseconds / 1000;
    std::vector<uint8_t> wav;
    auto text = [&wav](const char* s) { wav.insert(wav.end(), s, s + 4); };
    text("RIFF");
    PutLittleEndian(wav, 36 + 2 * samples, 4);
    text("WAVE");
    text("fmt ");
    PutLittleEndian(wav, 16, 4);
    PutLittleEndian(wav, 1, 2);  // PCM
    PutLittleEndian(wav, 1, 2);  // mono
    PutLittleEndian(wav, rate, 4);
    PutLittleEndian(wav, 2 * rate, 4);
    PutLittleEndian(wav, 2, 2);
    PutLittleEndian(wav, 16, 2);
    text("data");
    PutLittleEndian(wav, 2 * samples, 4);
    for (int i = 0; i < samples; ++i) {
        auto sample = static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
        PutLittleEndian(wav, static_cast<uint16_t>(sample), 2);
    }
    WriteFile(folder_ + "/" + path, wav);
}

// MPEG-1 Layer III frames of silence: 128 kbit/s, 44.1 kHz, mono, 417 bytes
// each; a zeroed side information carries no sound data.
void RunFolder::WriteSilentMp3(const std::string& path, int milliseconds) {
    constexpr int frameBytes = 144 * 128000 / 44100;
    int frames = milliseconds * 44100 / 1152 / 1000 + 1;
    std::vector<uint8_t> mp3;
    for (int i = 0; i < frames; ++i) {
        mp3.insert(mp3.end(), {0xFF, 0xFB, 0x90, 0xC4});
        mp3.resize(mp3.size() + frameBytes - 4, 0);
    }
    WriteFile(folder_ + "/" + path, mp3);
}

int RunWholeProgram(GameRun& run) {
    ConfigureRun(run);
    if (InitializeKit() != 0) return -1;
    SelectDrawTarget(TARGET_BACK_BUFFER);
    InitGame();
    currentScene = SCENE_LOGO;
    ScriptFirstInput(run);
    RunMainLoop(screenScenes);
    ReleaseTrigTables();
    ShutdownKit();
    ResetKitStartOptions();
    return 0;
}

void RunFromScene(GameRun& run, int scene) {
    ConfigureRun(run);
    if (InitializeKit() != 0) throw std::runtime_error("the kit did not start");
    SelectDrawTarget(TARGET_BACK_BUFFER);
    InitGame();
    currentScene = scene;
    ScriptFirstInput(run);
    RunMainLoop(screenScenes);
    ReleaseTrigTables();
    ShutdownKit();
    ResetKitStartOptions();
}

Screen CaptureScreen() {
    const uint16_t* pixels = BackBufferPixels();
    return Screen{std::vector<uint16_t>(pixels, pixels + BACK_BUFFER_WIDTH * BACK_BUFFER_HEIGHT)};
}

Rgba Screen::At(int x, int y) const {
    uint16_t p = pixels[static_cast<size_t>(y) * BACK_BUFFER_WIDTH + x];
    return Rgba{static_cast<uint8_t>(((p >> 11) & 31) * 255 / 31), static_cast<uint8_t>(((p >> 5) & 63) * 255 / 63),
                static_cast<uint8_t>((p & 31) * 255 / 31), 255};
}

int Screen::Count(int x1, int y1, int x2, int y2, const std::function<bool(Rgba)>& test) const {
    int count = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = x1; x < x2; ++x)
            if (test(At(x, y))) ++count;
    return count;
}

bool Screen::IsBlack(int x1, int y1, int x2, int y2) const {
    return Count(x1, y1, x2, y2, [](Rgba c) { return c.r != 0 || c.g != 0 || c.b != 0; }) == 0;
}

bool Screen::IsNear(int x, int y, Rgba color, int tolerance) const {
    Rgba p = At(x, y);
    return std::abs(p.r - color.r) <= tolerance && std::abs(p.g - color.g) <= tolerance &&
           std::abs(p.b - color.b) <= tolerance;
}
