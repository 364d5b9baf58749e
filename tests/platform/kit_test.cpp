// Starting and stopping the kit, one copy at a time, the frame hook, the
// virtual clock, the pinned random sequence and the question box.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>

#include "kit_fixture.h"
#include "platform/kit_internal.h"

namespace {

using KitStartTest = KitTest;

TEST_F(KitStartTest, ASecondCopyIsRefusedWhileTheFirstRuns) {
    ShutdownKit();
    // A caption of this run alone, so parallel test runs do not meet.
    std::string caption = "Kelvara instance test " + std::to_string(getpid());
    SetMainWindowCaption(caption.c_str());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    int said[2];
    ASSERT_EQ(pipe(said), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The second copy: waits for the first to be up, then tries to start,
        // with its standard error into the pipe (no display: no box).
        char byte;
        close(ready[1]);
        close(said[0]);
        dup2(said[1], 2);
        if (read(ready[0], &byte, 1) != 1) _exit(2);
        KitStartOptions options;
        options.virtualClock = true;
        ConfigureKitStart(options);
        _exit(InitializeKit() == -1 ? 0 : 1);
    }
    close(ready[0]);
    close(said[1]);
    KitStartOptions options;  // a player's start, but on the test's display driver
    options.virtualClock = true;
    options.scriptedInput = true;
    ConfigureKitStart(options);
    ASSERT_EQ(InitializeKit(), 0);
    LoadImageFile("missing.png", 0);  // a line of the running copy's own
    const std::vector<std::string> logBefore = LogLines();
    ASSERT_EQ(logBefore.size(), 1u);
    ASSERT_EQ(write(ready[1], "g", 1), 1);
    close(ready[1]);
    std::string told;
    char buffer[256];
    for (ssize_t n; (n = read(said[0], buffer, sizeof buffer)) > 0;) told.append(buffer, size_t(n));
    close(said[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the second copy was not refused";
    EXPECT_NE(told.find("already running"), std::string::npos) << told;
    EXPECT_EQ(LogLines(), logBefore) << "the second copy wrote into the running copy's Log.txt";

    // Stopping frees the claim for the next start.
    ShutdownKit();
    EXPECT_EQ(InitializeKit(), 0);
    SetMainWindowCaption("Kelvara");
}

TEST_F(KitStartTest, StartsAndStopsManyTimesAndForgetsHandles) {
    std::string path = WritePicture("dot.png", 1, 1, {255, 255, 255}, 3);
    for (int round = 0; round < 3; ++round) {
        ImageHandle dot = LoadImageFile(path.c_str(), 0);
        ASSERT_GE(dot, 0);
        EXPECT_EQ(DrawImage(0, 0, dot, 0), 0);
        EXPECT_EQ(FlipScreen(), 0);
        EXPECT_EQ(PresentedFrameCount(), 1);
        ASSERT_EQ(ShutdownKit(), 0);
        ASSERT_EQ(InitializeKit(), 0);
        EXPECT_EQ(DrawImage(0, 0, dot, 0), -1) << "a handle from an earlier start";
        EXPECT_EQ(BackBufferPixel(0, 0), 0);
    }
}

bool StopAfterThree(int presented, void* context) {
    *static_cast<int*>(context) = presented;
    return presented < 3;
}

TEST_F(KitStartTest, TheFrameHookAndACloseEndTheMessagePump) {
    ShutdownKit();
    int seen = 0;
    KitStartOptions options = Options();
    options.onFramePresented = StopAfterThree;
    options.hookContext = &seen;
    ConfigureKitStart(options);
    ASSERT_EQ(InitializeKit(), 0);
    int frames = 0;
    while (ProcessMessage() == 0 && frames < 10) {
        FlipScreen();
        ++frames;
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(PresentedFrameCount(), 3);

    ShutdownKit();
    ConfigureKitStart(Options());
    ASSERT_EQ(InitializeKit(), 0);
    EXPECT_EQ(ProcessMessage(), 0);
    RequestWindowClose();
    EXPECT_EQ(ProcessMessage(), -1);
    EXPECT_EQ(ProcessMessage(), -1) << "once gone, the window stays gone";
}

TEST_F(KitStartTest, TheVirtualClockMovesOnlyBySleepAndTests) {
    int start = GetTickMilliseconds(0);
    EXPECT_EQ(LastSleepMilliseconds(), -1);
    for (int i = 0; i < 100; ++i) FlipScreen();
    EXPECT_EQ(GetTickMilliseconds(0), start);
    SleepMilliseconds(16);
    SleepMilliseconds(17);
    AdvanceVirtualClock(5);
    EXPECT_EQ(GetTickMilliseconds(0) - start, 38);
    EXPECT_EQ(TotalSleptMilliseconds(), 33);
    EXPECT_EQ(LastSleepMilliseconds(), 17);
    SleepMilliseconds(-4);
    EXPECT_EQ(LastSleepMilliseconds(), -4);
    EXPECT_EQ(GetTickMilliseconds(0) - start, 38);
}

std::vector<int> Draws(int count, int max) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(GetRandomUpTo(max));
    return out;
}

TEST_F(KitStartTest, RandomNumbersArePinnedForASeedAndUniform) {
    // Seed 1: replays recorded today must mean the same tomorrow.
    const std::vector<int> pinned = {70, 52, 57, 39, 69, 14, 7, 38, 86, 55, 93, 95};
    EXPECT_EQ(Draws(12, 99), pinned);
    ShutdownKit();
    ASSERT_EQ(InitializeKit(), 0);
    EXPECT_EQ(Draws(12, 99), pinned) << "the same seed gives the same sequence";

    EXPECT_EQ(GetRandomUpTo(0), 0);
    EXPECT_EQ(GetRandomUpTo(-5), 0);
    int counts[3] = {};
    for (int v : Draws(30000, 2)) {
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 2);
        ++counts[v];
    }
    for (int c : counts) EXPECT_NEAR(c, 10000, 500);
    for (int v : Draws(1000, 0x7FFFFFFF)) ASSERT_GE(v, 0);
}

TEST_F(KitStartTest, TheQuestionBoxAnswersAsConfiguredOrCannotShow) {
    EXPECT_EQ(AskYesNoQuestion(u"Screen", u"Full screen?"), -1) << "headless: no box can be shown";
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_NE(LogLines()[0].find("\"Full screen?\" could not be shown"), std::string::npos) << LogLines()[0];
    // Asked before the kit starts (as the game does): the line opens the
    // fresh Log.txt instead of being wiped by it.
    ShutdownKit();
    std::filesystem::remove("Log.txt");
    EXPECT_EQ(AskYesNoQuestion(u"Screen", u"Windowed?"), -1);
    EXPECT_FALSE(std::filesystem::exists("Log.txt"));
    ASSERT_EQ(InitializeKit(), 0);
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_NE(LogLines()[0].find("\"Windowed?\" could not be shown"), std::string::npos);

    for (int answer : {0, 1}) {
        KitStartOptions options = Options();
        options.questionAnswer = answer;
        ConfigureKitStart(options);
        EXPECT_EQ(AskYesNoQuestion(u"Screen", u"Full screen?"), answer);
    }
}

// A folder where Log.txt cannot be made (a folder stands in its place; the
// tests run as root, for whom a read-only folder is no obstacle).
TEST_F(KitStartTest, LinesThatLogTxtCannotTakeGoToStandardError) {
    ShutdownKit();
    std::filesystem::remove("Log.txt");
    std::filesystem::create_directory("Log.txt");
    testing::internal::CaptureStderr();
    ASSERT_EQ(InitializeKit(), 0);
    LoadImageFile("missing.png", 0);
    ShutdownKit();
    LoadImageFile("missing-after.png", 0);
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("Picture missing.png could not be loaded\n"), std::string::npos) << told;
    EXPECT_NE(told.find("Picture missing-after.png could not be loaded\n"), std::string::npos) << told;
    std::filesystem::remove("Log.txt");
    ASSERT_EQ(InitializeKit(), 0);
}

// A named pipe in Log.txt's place that nobody reads: the start does not
// wait for a reader, and the lines go to standard error.
TEST_F(KitStartTest, ANamedPipeForLogTxtHoldsNothingUp) {
    ShutdownKit();
    std::filesystem::remove("Log.txt");
    ASSERT_EQ(mkfifo("Log.txt", 0644), 0);
    testing::internal::CaptureStderr();
    ASSERT_EQ(InitializeKit(), 0);
    LoadImageFile("missing.png", 0);
    ShutdownKit();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("Picture missing.png could not be loaded\n"), std::string::npos) << told;
    std::filesystem::remove("Log.txt");
    ASSERT_EQ(InitializeKit(), 0);
}

// Log.txt opens but takes nothing (a full disk): the line whose write
// failed and every one after it reach standard error, none is lost.
TEST_F(KitStartTest, LinesThatAFullDiskRefusesGoToStandardError) {
    ShutdownKit();
    std::filesystem::remove("Log.txt");
    std::filesystem::create_symlink("/dev/full", "Log.txt");
    AskYesNoQuestion(u"Screen", u"Windowed?");  // held for the start, written first
    testing::internal::CaptureStderr();
    ASSERT_EQ(InitializeKit(), 0);
    LoadImageFile("missing.png", 0);
    LoadImageFile("missing-too.png", 0);
    ShutdownKit();
    LoadImageFile("missing-after.png", 0);
    const std::string told = testing::internal::GetCapturedStderr();
    size_t at = 0;
    for (const char* line :
         {"\"Windowed?\" could not be shown", "Picture missing.png could not be loaded\n",
          "Picture missing-too.png could not be loaded\n", "Picture missing-after.png could not be loaded\n"}) {
        at = told.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " in order in:\n" << told;
    }
    // The next start makes Log.txt fresh and writes into it again.
    std::filesystem::remove("Log.txt");
    ASSERT_EQ(InitializeKit(), 0);
    LoadImageFile("missing.png", 0);
    EXPECT_EQ(LogLines().size(), 1u);
}

// A disk that fills in the middle of a line (here a file size limit a few
// bytes past the end of Log.txt): the part it took is taken back, so Log.txt
// ends in a whole line, and the line goes whole to standard error, as every
// one after it. Standard error is a pipe here, which no size limit touches.
TEST_F(KitStartTest, ALineTheDiskTakesOnlyPartOfGoesWholeToStandardError) {
    LoadImageFile("missing.png", 0);
    const auto logText = [&] {
        std::ifstream in(folder + "/Log.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string before = logText();
    ASSERT_FALSE(before.empty());

    int told[2];
    ASSERT_EQ(pipe(told), 0);
    const int standardError = dup(2);
    dup2(told[1], 2);
    close(told[1]);
    rlimit unlimited;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    rlimit limited = unlimited;
    limited.rlim_cur = before.size() + 12;
    void (*previousHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    LoadImageFile("a-picture-with-a-long-name.png", 0);
    LoadImageFile("x.png", 0);  // short enough to fit, but after a failure
    setrlimit(RLIMIT_FSIZE, &unlimited);
    signal(SIGXFSZ, previousHandler);
    dup2(standardError, 2);
    close(standardError);
    std::string said;
    char chunk[256];
    for (ssize_t got; (got = read(told[0], chunk, sizeof chunk)) > 0;) said.append(chunk, size_t(got));
    close(told[0]);

    EXPECT_EQ(logText(), before);
    EXPECT_EQ(said,
              "Picture a-picture-with-a-long-name.png could not be loaded\n"
              "Picture x.png could not be loaded\n");
}

TEST(Utf16ToUtf8, ConvertsPairsAndReplacesLoneHalves) {
    EXPECT_EQ(kit::Utf16ToUtf8(u"Yes"), "Yes");
    EXPECT_EQ(kit::Utf16ToUtf8(u"\u30D5\u30EB"), "\xE3\x83\x95\xE3\x83\xAB");
    EXPECT_EQ(kit::Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0};
    EXPECT_EQ(kit::Utf16ToUtf8(lone),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    EXPECT_EQ(kit::Utf16ToUtf8(nullptr), "");
}

TEST_F(KitStartTest, SnapshotsTheBackBufferAsPng) {
    DrawRectangle(0, 0, 640, 480, MakeColorValue(255, 0, 0), 1);
    DrawRectangle(639, 479, 640, 480, MakeColorValue(0, 252, 0), 1);
    std::string path = folder + "/shot.png";
    ASSERT_EQ(SaveBackBufferPng(path.c_str()), 0);
    EXPECT_EQ(SaveBackBufferPng((folder + "/no/such/folder/shot.png").c_str()), -1);
    ClearScreen();
    ImageHandle shot = LoadImageFile(path.c_str(), 0);
    ASSERT_GE(shot, 0);
    DrawImage(0, 0, shot, 0);
    EXPECT_EQ(BackBufferPixel(0, 0), MakeColorValue(255, 0, 0));
    EXPECT_EQ(BackBufferPixel(639, 479), MakeColorValue(0, 252, 0));
}

}  // namespace
