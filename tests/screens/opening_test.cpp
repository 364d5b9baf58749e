// The opening played through the real frame loop, headless: the maker logo,
// the title picture breaking up, the logos sliding and zooming, the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "screen_run.h"
#include "screens/title_shatter.h"
#include "shell/asset_slots.h"
#include "shell/frame_loop.h"

namespace {

// Frames of each scene: 188 logo, 177 breaking up, 49 sliding, 28 zooming.
constexpr int LAST_LOGO_FRAME = 188;
constexpr int SHARDS_BUILT_FRAME = 189;
constexpr int FIRST_FLIGHT_FRAME = 245;
constexpr int LAST_FLIGHT_FRAME = 364;
constexpr int SHARDS_RELEASED_FRAME = 365;
constexpr int FIRST_SLIDE_FRAME = 366;
constexpr int LAST_SLIDE_FRAME = 414;
constexpr int FIRST_ZOOM_FRAME = 415;
constexpr int LAST_ZOOM_FRAME = 442;
constexpr int FIRST_MENU_FRAME = 443;

constexpr Rgba WHITE{255, 255, 255, 255};
constexpr Rgba TITLE{40, 40, 160, 255};
constexpr Rgba LOGO1{255, 200, 0, 255};
constexpr Rgba LOGO2{0, 220, 80, 255};
constexpr Rgba LOGO3{230, 0, 230, 255};
constexpr int LOGO_WIDTH = 200, LOGO_HEIGHT = 60;  // logo1 and logo2
constexpr int LOGO3_WIDTH = 100, LOGO3_HEIGHT = 40;

// Each 32 x 32 cell of the breaking picture has its own colour.
Rgba PieceColor(int piece) {
    return Rgba{static_cast<uint8_t>(8 + 12 * (piece % 20)), static_cast<uint8_t>(8 + 16 * (piece / 20)), 200, 255};
}

void WriteOpeningMaterial(RunFolder& folder) {
    folder.WriteSolidPicture("material/graphic/morivane.png", 100, 80, WHITE);
    // The game names it .jpg; the kit reads pictures by their content.
    folder.WritePicture("material/graphic/title0.jpg", 640, 480,
                        [](int x, int y) { return PieceColor(20 * (y / 32) + x / 32); });
    folder.WriteSolidPicture("material/graphic/title.png", 640, 480, TITLE);
    folder.WriteSolidPicture("material/graphic/logo1.png", LOGO_WIDTH, LOGO_HEIGHT, LOGO1);
    folder.WriteSolidPicture("material/graphic/logo2.png", LOGO_WIDTH, LOGO_HEIGHT, LOGO2);
    folder.WriteSolidPicture("material/graphic/logo3.png", LOGO3_WIDTH, LOGO3_HEIGHT, LOGO3);
    folder.WriteSound("Material/CV/morivane.wav", 3000);
    folder.WriteSilentMp3("Material/BGM/area1.mp3", 3000);
}

struct FrameRecord {
    int sceneAfter = -2;
    KitDrawState state{};
    uint64_t screenHash = 0;
    std::string music;
    int voiceBuffersSounding = 0;
};

struct OpeningRecord {
    int exitCode = -2;
    std::vector<FrameRecord> frames;  // index: frame number
    std::map<int, Screen> screens;
    std::vector<TitleShard> builtShards;
    std::vector<TitleShard> shardsAfterFlight;
    // Of the 300 pieces and the maker logo, how many pictures the kit still
    // holds in the last flight frame and in the release frame.
    int picturesBeforeRelease = -1;
    int picturesAfterRelease = -1;
};

int PicturesHeld(const std::vector<ImageHandle>& pictures) {
    int held = 0;
    for (ImageHandle picture : pictures) {
        int width = 0, height = 0;
        GetImageSize(picture, &width, &height);
        held += width > 0;
    }
    return held;
}

uint64_t HashScreen() {
    const uint16_t* pixels = BackBufferPixels();
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < BACK_BUFFER_WIDTH * BACK_BUFFER_HEIGHT; ++i) hash = (hash ^ pixels[i]) * 1099511628211ull;
    return hash;
}

const std::vector<int> capturedFrames = {1,
                                         31,
                                         100,
                                         170,
                                         188,
                                         SHARDS_BUILT_FRAME,
                                         190,
                                         244,
                                         FIRST_FLIGHT_FRAME,
                                         FIRST_FLIGHT_FRAME + 3,
                                         SHARDS_RELEASED_FRAME,
                                         FIRST_SLIDE_FRAME,
                                         FIRST_SLIDE_FRAME + 4,
                                         LAST_SLIDE_FRAME,
                                         FIRST_ZOOM_FRAME,
                                         LAST_ZOOM_FRAME,
                                         FIRST_MENU_FRAME};

// Plays the opening and the first menu frame with the given input, recording
// every frame.
OpeningRecord PlayOpening(const std::function<void(int, FrameInput&)>& input) {
    OpeningRecord record;
    record.frames.resize(FIRST_MENU_FRAME + 1);
    RunFolder folder;
    WriteOpeningMaterial(folder);
    GameRun run;
    run.input = input;
    std::vector<ImageHandle> pictures;
    run.presented = [&record, &pictures](int frame) {
        FrameRecord& f = record.frames[frame];
        f.sceneAfter = currentScene;
        f.state = CurrentDrawState();
        f.screenHash = HashScreen();
        f.music = CurrentMusicPath();
        for (int buffer = 0; buffer < 3; ++buffer)
            f.voiceBuffersSounding += IsSoundBufferPlaying(voiceHandles[VOICE_LOGO], buffer);
        if (std::find(capturedFrames.begin(), capturedFrames.end(), frame) != capturedFrames.end())
            record.screens[frame] = CaptureScreen();
        if (frame == SHARDS_BUILT_FRAME) record.builtShards.assign(shatterPieces, shatterPieces + TITLE_SHARD_COUNT);
        if (frame == LAST_FLIGHT_FRAME)
            record.shardsAfterFlight.assign(shatterPieces, shatterPieces + TITLE_SHARD_COUNT);
        if (frame == 1) {
            pictures.assign(imgTitlePieces, imgTitlePieces + TITLE_SHARD_COUNT);
            pictures.push_back(imgMakerLogo);
        }
        if (frame == LAST_FLIGHT_FRAME) record.picturesBeforeRelease = PicturesHeld(pictures);
        if (frame == SHARDS_RELEASED_FRAME) record.picturesAfterRelease = PicturesHeld(pictures);
        return frame < FIRST_MENU_FRAME;
    };
    record.exitCode = RunWholeProgram(run);
    return record;
}

class OpeningTest : public testing::Test {
protected:
    static void SetUpTestSuite() { quiet = new OpeningRecord(PlayOpening(nullptr)); }
    static void TearDownTestSuite() { delete quiet; }
    static const FrameRecord& Frame(int n) { return quiet->frames.at(n); }
    static const Screen& ScreenOf(int n) { return quiet->screens.at(n); }
    static OpeningRecord* quiet;
};
OpeningRecord* OpeningTest::quiet = nullptr;

// The frame-rate figure lives in the top-left corner; the rest of a black
// frame must be black.
bool BlackBesideFpsFigure(const Screen& screen) {
    return screen.IsBlack(0, 24, 640, 480) && screen.IsBlack(160, 0, 640, 24);
}

TEST_F(OpeningTest, ScenesFollowInTheirOrderAndLengths) {
    ASSERT_EQ(quiet->exitCode, 0);
    struct Boundary {
        int frame;
        int sceneAfter;
    };
    const Boundary boundaries[] = {
        {1, SCENE_LOGO},
        {LAST_LOGO_FRAME - 1, SCENE_LOGO},
        {LAST_LOGO_FRAME, SCENE_TITLE_SHATTER},
        {SHARDS_RELEASED_FRAME - 1, SCENE_TITLE_SHATTER},
        {SHARDS_RELEASED_FRAME, SCENE_LOGO_SLIDE},
        {LAST_SLIDE_FRAME - 1, SCENE_LOGO_SLIDE},
        {LAST_SLIDE_FRAME, SCENE_LOGO_ZOOM},
        {LAST_ZOOM_FRAME - 1, SCENE_LOGO_ZOOM},
        {LAST_ZOOM_FRAME, SCENE_TITLE_MENU},
        {FIRST_MENU_FRAME, SCENE_TITLE_MENU},
    };
    for (const Boundary& b : boundaries) EXPECT_EQ(Frame(b.frame).sceneAfter, b.sceneAfter) << "frame " << b.frame;
}

TEST_F(OpeningTest, LogoFadesInAndOutAlongHalfASineWave) {
    // The brightness each frame draws with is still set when the frame ends.
    struct Case {
        int frame;
        int brightness;
    };
    // Frame n shows what frame n - 1 computed for 0.96 * (n - 2) degrees.
    const Case cases[] = {{1, 0},    {2, 0},     {3, 0},     {4, 9},     {5, 19},  {31, 252},
                          {32, 255}, {161, 255}, {162, 252}, {163, 243}, {187, 29}};
    for (const Case& c : cases) {
        EXPECT_EQ(Frame(c.frame).state.brightnessRed, c.brightness) << "frame " << c.frame;
        EXPECT_EQ(Frame(c.frame).state.brightnessBlue, c.brightness) << "frame " << c.frame;
    }
    for (int frame = 32; frame <= 161; ++frame) ASSERT_EQ(Frame(frame).state.brightnessGreen, 255) << frame;
    for (int frame = 5; frame <= 31; ++frame)
        ASSERT_GE(Frame(frame).state.brightnessRed, Frame(frame - 1).state.brightnessRed) << frame;
    for (int frame = 163; frame <= 187; ++frame)
        ASSERT_LE(Frame(frame).state.brightnessRed, Frame(frame - 1).state.brightnessRed) << frame;

    // The white logo in the middle of the screen, as shown.
    EXPECT_TRUE(ScreenOf(1).IsBlack(0, 24, 640, 480));
    EXPECT_TRUE(ScreenOf(31).IsNear(320, 240, {252, 252, 252, 255}));
    EXPECT_TRUE(ScreenOf(100).IsNear(320, 240, WHITE, 0));
    EXPECT_TRUE(ScreenOf(100).IsNear(270, 200, WHITE, 0));  // its top-left corner at (270, 200)
    EXPECT_TRUE(ScreenOf(100).IsBlack(269, 200, 270, 280));
    EXPECT_TRUE(ScreenOf(100).IsBlack(270, 199, 370, 200));
    // The last frame still shows 19, and then the brightness is full again
    // for the title picture.
    EXPECT_TRUE(ScreenOf(LAST_LOGO_FRAME).IsNear(320, 240, {19, 19, 19, 255}, 6));
    EXPECT_EQ(Frame(LAST_LOGO_FRAME).state.brightnessRed, 255);
}

TEST_F(OpeningTest, MakersVoiceStartsOnceInTheThirtyFirstFrame) {
    for (int frame = 1; frame <= 30; ++frame) ASSERT_EQ(Frame(frame).voiceBuffersSounding, 0) << frame;
    EXPECT_EQ(Frame(31).voiceBuffersSounding, 1);
    // A second start would sound on a second buffer while the first still plays.
    for (int frame = 31; frame <= 100; ++frame) ASSERT_LE(Frame(frame).voiceBuffersSounding, 1) << frame;
}

TEST_F(OpeningTest, FrameRateFigureFadesWithTheLogo) {
    auto brightest = [](const Screen& screen) {
        int most = 0;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 160; ++x) most = std::max({most, int(screen.At(x, y).r), int(screen.At(x, y).g)});
        return most;
    };
    EXPECT_GE(brightest(ScreenOf(100)), 240);
    // Frame 170 draws at the brightness computed for 0.96 * 168 degrees: 180.
    int dimmed = brightest(ScreenOf(170));
    EXPECT_GT(dimmed, 100);
    EXPECT_LE(dimmed, 185);
}

TEST_F(OpeningTest, PiecesAreBuiltAndReleasedInBlackFrames) {
    EXPECT_TRUE(BlackBesideFpsFigure(ScreenOf(SHARDS_BUILT_FRAME)));
    EXPECT_TRUE(BlackBesideFpsFigure(ScreenOf(SHARDS_RELEASED_FRAME)));
    // The pieces' and the maker logo's pictures go with the pieces.
    EXPECT_EQ(quiet->picturesBeforeRelease, TITLE_SHARD_COUNT + 1);
    EXPECT_EQ(quiet->picturesAfterRelease, 0);
    EXPECT_EQ(shatterPieces, nullptr);
}

TEST_F(OpeningTest, PiecesShowTheWholePictureUntilTheyFly) {
    // The first flight frame draws them before their first step.
    for (int frame : {190, 244, FIRST_FLIGHT_FRAME}) {
        const Screen& screen = ScreenOf(frame);
        for (int piece : {0, 19, 21, 150, 280, 299})
            EXPECT_TRUE(screen.IsNear(32 * (piece % 20) + 16, 32 * (piece / 20) + 16, PieceColor(piece)))
                << "frame " << frame << " piece " << piece;
    }
}

TEST_F(OpeningTest, PiecesTakeTheirLaunchFromThreeDrawsEachInOrder) {
    // The same seed again: the opening draws nothing else before the pieces.
    ResetKitStartOptions();
    ConfigureKitStart(HeadlessOptions(GameRun{}.seed));
    ASSERT_EQ(InitializeKit(), 0);
    std::vector<std::array<int, 3>> draws(TITLE_SHARD_COUNT);
    for (auto& d : draws) d = {GetRandomUpTo(1000), GetRandomUpTo(5), GetRandomUpTo(5)};
    ShutdownKit();
    ResetKitStartOptions();

    ASSERT_EQ(quiet->builtShards.size(), size_t(TITLE_SHARD_COUNT));
    int leftward = 0;
    for (int i = 0; i < TITLE_SHARD_COUNT; ++i) {
        const TitleShard& piece = quiet->builtShards[i];
        double sideways = 5.5 + draws[i][1];
        EXPECT_EQ(piece.flightVx0, draws[i][0] <= 500 ? -sideways : sideways) << i;
        EXPECT_EQ(piece.flightVy0, -(5.5 + draws[i][2])) << i;
        EXPECT_EQ(piece.x, 32.0 * (i % 20)) << i;
        EXPECT_EQ(piece.y, 32.0 * (i / 20)) << i;
        EXPECT_EQ(piece.flightAy, 1.2345) << i;
        EXPECT_EQ(piece.flightAx, 0.0) << i;
        leftward += piece.flightVx0 < 0;
    }
    EXPECT_GT(leftward, 100);
    EXPECT_LT(leftward, 200);
}

TEST_F(OpeningTest, PiecesFlyUnderGravityAndEveryOneStepsEveryFrame) {
    // The last piece is drawn last, so nothing covers it: after three steps its
    // top-left corner has moved by three launch velocities and fallen 1.2345 * 3
    // back.
    const TitleShard& last = quiet->builtShards.at(299);
    int x = static_cast<int>(608 + 3 * last.flightVx0);
    int y = static_cast<int>(448 + 3 * last.flightVy0 + 1.2345 * 3);
    const Screen& screen = ScreenOf(FIRST_FLIGHT_FRAME + 3);
    EXPECT_TRUE(screen.IsNear(x, y, PieceColor(299)));
    EXPECT_FALSE(screen.IsNear(x - 1, y, PieceColor(299)));
    EXPECT_FALSE(screen.IsNear(x, y - 1, PieceColor(299)));

    ASSERT_EQ(quiet->shardsAfterFlight.size(), size_t(TITLE_SHARD_COUNT));
    for (const TitleShard& piece : quiet->shardsAfterFlight) {
        ASSERT_EQ(piece.flightFrame, 120);
        ASSERT_GT(piece.y, 480.0);  // all fallen off the screen
    }
}

TEST_F(OpeningTest, LogosSlideApartHiddenBeyondTheMiddleLine) {
    // First frame: logo1 at y 240 and logo2 at y 0, both clipped away.
    const Screen& first = ScreenOf(FIRST_SLIDE_FRAME);
    for (int y : {30, 100, 239, 240, 250, 299}) EXPECT_TRUE(first.IsNear(320, y, TITLE)) << y;
    // Fifth frame: logo1 at 220 shows only above the line, logo2 at 20 not at all.
    const Screen& fifth = ScreenOf(FIRST_SLIDE_FRAME + 4);
    EXPECT_TRUE(fifth.IsNear(320, 220, LOGO1));
    EXPECT_TRUE(fifth.IsNear(320, 239, LOGO1));
    EXPECT_TRUE(fifth.IsNear(320, 240, TITLE));
    EXPECT_TRUE(fifth.IsNear(320, 50, TITLE));
    // Last frame: logo1 at (220, 0), logo2 at (220, 240).
    const Screen& last = ScreenOf(LAST_SLIDE_FRAME);
    EXPECT_TRUE(last.IsNear(220, 0, LOGO1));
    EXPECT_TRUE(last.IsNear(419, 59, LOGO1));
    EXPECT_TRUE(last.IsNear(219, 30, TITLE));
    EXPECT_TRUE(last.IsNear(320, 60, TITLE));
    EXPECT_TRUE(last.IsNear(220, 240, LOGO2));
    EXPECT_TRUE(last.IsNear(419, 299, LOGO2));
    EXPECT_TRUE(last.IsNear(420, 270, TITLE));
    EXPECT_TRUE(last.IsNear(320, 300, TITLE));
    for (int frame = FIRST_SLIDE_FRAME; frame <= LAST_SLIDE_FRAME; ++frame) {
        const KitDrawState& s = Frame(frame).state;
        ASSERT_TRUE(s.clipX1 == 0 && s.clipY1 == 0 && s.clipX2 == 640 && s.clipY2 == 480) << frame;
    }
}

TEST_F(OpeningTest, ThirdLogoShrinksIntoThePlaceTheMenuKeeps) {
    // 6.4 times 100 x 40 about (320, 252) in the first frame.
    const Screen& first = ScreenOf(FIRST_ZOOM_FRAME);
    EXPECT_TRUE(first.IsNear(0, 124, LOGO3));
    EXPECT_TRUE(first.IsNear(639, 379, LOGO3));
    EXPECT_TRUE(first.IsNear(320, 123, TITLE));
    EXPECT_TRUE(first.IsNear(320, 380, TITLE));
    // Scale 1 in the last: (270, 232)-(370, 272).
    const Screen& last = ScreenOf(LAST_ZOOM_FRAME);
    EXPECT_TRUE(last.IsNear(270, 232, LOGO3));
    EXPECT_TRUE(last.IsNear(369, 271, LOGO3));
    EXPECT_TRUE(last.IsNear(269, 250, LOGO2));  // drawn over logo2
    EXPECT_TRUE(last.IsNear(370, 250, LOGO2));
    EXPECT_TRUE(last.IsNear(320, 231, TITLE));
    EXPECT_TRUE(last.IsNear(320, 272, LOGO2));
    EXPECT_TRUE(last.IsNear(320, 30, LOGO1));
    EXPECT_TRUE(last.IsNear(320, 270 + 25, LOGO2));
    // The menu draws the title and its logos exactly where the zoom left them.
    const Screen& menu = ScreenOf(FIRST_MENU_FRAME);
    for (int y = 24; y < 330; ++y)
        for (int x = 0; x < 640; ++x) ASSERT_EQ(menu.pixels[y * 640 + x], last.pixels[y * 640 + x]) << x << ", " << y;
}

TEST_F(OpeningTest, TitleMusicStartsInTheZoomsLastFrame) {
    for (int frame = 1; frame < LAST_ZOOM_FRAME; ++frame) ASSERT_EQ(Frame(frame).music, "") << frame;
    EXPECT_EQ(Frame(LAST_ZOOM_FRAME).music, "./Material/BGM/area1.mp3");
    EXPECT_EQ(Frame(FIRST_MENU_FRAME).music, "./Material/BGM/area1.mp3");
}

TEST_F(OpeningTest, NoKeyButF12ChangesTheOpening) {
    // Every key but F12 and every joypad bit, pressed and released in turn so
    // that fresh presses come too.
    OpeningRecord mashed = PlayOpening([](int frame, FrameInput& input) {
        if (frame % 10 < 3) return;
        std::fill(std::begin(input.keys), std::end(input.keys), 1);
        input.keys[SCAN_F12] = 0;
        input.pad = 0xFFFF;
    });
    ASSERT_EQ(mashed.exitCode, 0);
    for (int frame = 1; frame <= LAST_ZOOM_FRAME; ++frame) {
        ASSERT_EQ(mashed.frames[frame].sceneAfter, Frame(frame).sceneAfter) << frame;
        ASSERT_EQ(mashed.frames[frame].screenHash, Frame(frame).screenHash) << frame;
    }
}

}  // namespace
