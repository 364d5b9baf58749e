// Sounds with three buffers in rotation, and music that loops, is replaced
// and stops. Run on SDL's dummy audio device, which plays in real time.
#include <chrono>
#include <thread>

#include "kit_fixture.h"
#include "support/sound_files.h"

namespace {

// A mono 16-bit WAV of a quiet tone lasting the given milliseconds.
std::string WriteWav(const std::string& path, int milliseconds) {
    WriteToneWav(path, milliseconds);
    return path;
}

void WaitRealMilliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

using SoundTest = KitTest;

TEST_F(SoundTest, ThreeBuffersTakeStartsInTurn) {
    std::string path = WriteWav(folder + "/long.wav", 3000);
    SoundHandle bell = LoadSoundFile(path.c_str(), 3, -1);
    SoundHandle push = LoadSoundFile(path.c_str(), 3, -1);
    ASSERT_GE(bell, 0);
    ASSERT_GE(push, 0);
    EXPECT_EQ(LastSoundBufferStarted(bell), -1);

    const int expectedBuffer[] = {0, 1, 2, 0, 1};
    for (int start = 0; start < 5; ++start) {
        ASSERT_EQ(PlaySoundHandle(bell, PLAY_BACKGROUND, 1), 0);
        EXPECT_EQ(LastSoundBufferStarted(bell), expectedBuffer[start]) << "start " << start;
        for (int b = 0; b < 3; ++b) EXPECT_EQ(IsSoundBufferPlaying(bell, b), b <= start ? 1 : 0);
    }
    EXPECT_EQ(IsSoundBufferPlaying(bell, 3), 0);
    // Another sound has buffers of its own and cuts off none of these.
    PlaySoundHandle(push, PLAY_BACKGROUND, 1);
    EXPECT_EQ(LastSoundBufferStarted(push), 0);
    for (int b = 0; b < 3; ++b) EXPECT_EQ(IsSoundBufferPlaying(bell, b), 1);
    EXPECT_EQ(PlaySoundHandle(-1, PLAY_BACKGROUND, 1), -1);
    EXPECT_EQ(PlaySoundHandle(push + 100, PLAY_BACKGROUND, 1), -1);
    EXPECT_EQ(LogLines().size(), 0u);
}

TEST_F(SoundTest, AShortSoundEnds) {
    SoundHandle tick = LoadSoundFile(WriteWav(folder + "/tick.wav", 30).c_str(), 3, -1);
    ASSERT_GE(tick, 0);
    PlaySoundHandle(tick, PLAY_BACKGROUND, 1);
    for (int i = 0; i < 100 && IsSoundBufferPlaying(tick, 0); ++i) WaitRealMilliseconds(10);
    EXPECT_EQ(IsSoundBufferPlaying(tick, 0), 0);
}

TEST_F(SoundTest, MusicLoopsIsReplacedAndStops) {
    // The mixer streams WAV as it does MP3, so a short WAV stands in for music.
    std::filesystem::create_directories(folder + "/Material/BGM");
    WriteWav(folder + "/Material/BGM/area1.wav", 60);
    WriteWav(folder + "/Material/BGM/area2.wav", 60);
    SetMusicVolume(128);
    ASSERT_EQ(PlayMusicFile("./material/bgm/area1.wav", PLAY_LOOP), 0);
    EXPECT_EQ(IsMusicPlaying(), 1);
    EXPECT_STREQ(CurrentMusicPath(), "./material/bgm/area1.wav");
    WaitRealMilliseconds(250);
    EXPECT_EQ(IsMusicPlaying(), 1) << "looping music plays on past its end";

    ASSERT_EQ(PlayMusicFile("./Material/BGM/area2.wav", PLAY_BACKGROUND), 0);
    EXPECT_STREQ(CurrentMusicPath(), "./Material/BGM/area2.wav");
    for (int i = 0; i < 100 && IsMusicPlaying(); ++i) WaitRealMilliseconds(10);
    EXPECT_EQ(IsMusicPlaying(), 0) << "played once, it ends";

    ASSERT_EQ(PlayMusicFile("./Material/BGM/area1.wav", PLAY_LOOP), 0);
    StopMusicPlayback();
    EXPECT_EQ(IsMusicPlaying(), 0);
    EXPECT_STREQ(CurrentMusicPath(), "");

    // A missing file leaves no music, even where some played before.
    ASSERT_EQ(PlayMusicFile("./Material/BGM/area1.wav", PLAY_LOOP), 0);
    EXPECT_EQ(PlayMusicFile("./Material/BGM/none.mp3", PLAY_LOOP), -1);
    EXPECT_EQ(IsMusicPlaying(), 0);
    EXPECT_EQ(LogLines().size(), 1u);
}

}  // namespace

namespace {

// A sound or a tune cut short is logged with its name; whole ones (every
// shipped file among them) are not.
TEST_F(SoundTest, SoundsAndMusicCutShortAreLogged) {
    const std::string source = KELVARA_SOURCE_DIR "/material";
    struct Case {
        std::string path;
        bool music;
        const char* told;  // nullptr: nothing logged
    };
    const Case cases[] = {
        {source + "/SE/push1.wav", false, nullptr},
        {source + "/BGM/area1.mp3", true, nullptr},
        {source + "/BGM/ending.mp3", true, nullptr},
        {CutCopy(source + "/SE/explosion.wav", folder + "/cut.wav", 0.5), false, "decodes only partly"},
        {CutCopy(source + "/BGM/area2.mp3", folder + "/cut.mp3", 0.5), true, "decodes only partly"},
    };
    for (const Case& c : cases) {
        const size_t before = LogLines().size();
        if (c.music) {
            PlayMusicFile(c.path.c_str(), PLAY_LOOP);
            StopMusicPlayback();
        } else {
            LoadSoundFile(c.path.c_str(), 3, -1);
        }
        const std::vector<std::string> lines = LogLines();
        if (c.told == nullptr) {
            EXPECT_EQ(lines.size(), before) << c.path << ": " << lines.back();
            continue;
        }
        ASSERT_GT(lines.size(), before) << c.path;
        EXPECT_NE(lines[before].find(c.path), std::string::npos) << lines[before];
        EXPECT_NE(lines[before].find(c.told), std::string::npos) << lines[before];
    }
}

}  // namespace
