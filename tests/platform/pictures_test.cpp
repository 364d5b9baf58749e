// Loading pictures: sheets cut into cells, the "_a" alpha companion, content
// detection, the path's case and the lines left in Log.txt.
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <functional>

#include "kit_fixture.h"
#include "platform/kit_internal.h"

namespace {

// A picture of one colour.
std::vector<uint8_t> Solid(int width, int height, std::vector<uint8_t> pixel) {
    std::vector<uint8_t> out;
    for (int i = 0; i < width * height; ++i) out.insert(out.end(), pixel.begin(), pixel.end());
    return out;
}

using PicturesTest = KitTest;

TEST_F(PicturesTest, SheetsAreCutRowByRowAndCutAtTheEdge) {
    // 10 x 6 with a colour per column band so each cell can be told apart.
    std::vector<uint8_t> sheet;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) sheet.insert(sheet.end(), {uint8_t(x * 20 + 20), uint8_t(y * 40 + 8), 100});
    std::string path = WritePicture("sheet.png", 10, 6, sheet, 3);

    ImageHandle cells[6];
    ASSERT_EQ(LoadImageFileDivided(path.c_str(), 6, 3, 2, 4, 4, cells, 0), 0);
    const int sizes[6][2] = {{4, 4}, {4, 4}, {2, 4}, {4, 2}, {4, 2}, {2, 2}};
    for (int i = 0; i < 6; ++i) {
        int w = 0, h = 0;
        ASSERT_EQ(GetImageSize(cells[i], &w, &h), 0);
        EXPECT_EQ(w, sizes[i][0]) << "cell " << i;
        EXPECT_EQ(h, sizes[i][1]) << "cell " << i;
    }
    // Cell 4 starts at (4, 4) of the sheet.
    DrawImage(0, 0, cells[4], 0);
    EXPECT_EQ(BackBufferPixel(0, 0), MakeColorValue(100, 168, 100));
    EXPECT_EQ(BackBufferPixel(4, 0), 0);  // cut at the sheet's edge: nothing of cell 5 follows

    // Deleting one cell leaves the others drawable.
    EXPECT_EQ(DeleteImage(cells[0], 0), 0);
    EXPECT_EQ(DrawImage(0, 0, cells[1], 0), 0);
    EXPECT_EQ(LogLines().size(), 0u);
}

TEST_F(PicturesTest, ASheetWithACellBeginningOutsideFailsWhole) {
    std::string path = WritePicture("sheet.png", 10, 6, Solid(10, 6, {255, 0, 0}), 3);
    struct Case {
        const char* name;
        int count, columns, rows, width, height;
    } cases[] = {
        {"fourth column begins at x 12", 4, 4, 1, 4, 4},
        {"third row begins at y 8", 9, 3, 3, 4, 4},
        {"more cells than the grid holds", 7, 3, 2, 4, 4},
        {"a cell of no width", 1, 1, 1, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageHandle slots[9];
        std::fill(std::begin(slots), std::end(slots), 77);
        size_t before = LogLines().size();
        EXPECT_EQ(LoadImageFileDivided(path.c_str(), c.count, c.columns, c.rows, c.width, c.height, slots, 0), -1);
        for (int i = 0; i < c.count; ++i) EXPECT_EQ(slots[i], -1);
        std::vector<std::string> lines = LogLines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_NE(lines.back().find(path), std::string::npos) << lines.back();
    }
}

TEST_F(PicturesTest, MissingFilesFailWithOneLogLineEach) {
    ImageHandle slots[2] = {5, 5};
    EXPECT_EQ(LoadImageFile("./material/graphic/none.png", 0), -1);
    EXPECT_EQ(LoadImageFileDivided("./material/graphic/sheet.png", 2, 2, 1, 4, 4, slots, 0), -1);
    EXPECT_EQ(slots[0], -1);
    EXPECT_EQ(slots[1], -1);
    std::string junk = folder + "/junk.png";
    std::ofstream(junk) << "not a picture";
    EXPECT_EQ(LoadImageFile(junk.c_str(), 0), -1);
    EXPECT_EQ(LoadSoundFile("./Material/SE/none.wav", 3, -1), -1);
    EXPECT_EQ(PlayMusicFile("./Material/BGM/none.mp3", PLAY_LOOP), -1);
    EXPECT_EQ(IsMusicPlaying(), 0);
    EXPECT_STREQ(CurrentMusicPath(), "");

    std::vector<std::string> lines = LogLines();
    const char* named[] = {"./material/graphic/none.png", "./material/graphic/sheet.png", "junk.png",
                           "./Material/SE/none.wav", "./Material/BGM/none.mp3"};
    ASSERT_EQ(lines.size(), std::size(named));
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(named[i]), std::string::npos) << lines[i];

    // A new start begins a fresh log.
    ShutdownKit();
    ASSERT_EQ(InitializeKit(), 0);
    EXPECT_EQ(LogLines().size(), 0u);
    ShowErrorMessage("Stage file", "stage 3 is broken");
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_NE(LogLines()[0].find("stage 3 is broken"), std::string::npos);
}

// A socket in a file's place: there, but it cannot be opened (as a file
// without the right to read it, which root, who runs the tests, always has).
void MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
}

// A folder in a material file's place, a file that cannot be opened, an
// empty file, or a read that fails (the kernel refuses to read a process's
// memory from address 0, as a failing disk refuses a sector), is a failed
// load: one line naming the file and why, the slot empty, and the kit goes on.
TEST_F(PicturesTest, FilesThatCannotBeReadFailAsMissingOnesDo) {
    for (const char* name : {"material/graphic/title.png", "material/graphic/player.png", "Material/SE/push1.wav",
                             "Material/BGM/ending.mp3"})
        std::filesystem::create_directories(folder + "/" + name);
    for (const char* name : {"empty.png", "empty.wav"}) std::ofstream(folder + "/" + name);
    for (const char* name : {"socket.png", "socket.wav", "socket.mp3"}) MakeSocket(folder + "/" + name);
    ImageHandle cells[8];
    std::fill(std::begin(cells), std::end(cells), 5);
    struct Case {
        const char* path;
        std::function<int()> load;
        const char* why;
    };
    const Case cases[] = {
        {"./material/graphic/title.png", [] { return LoadImageFile("./material/graphic/title.png", 0); }, "folder"},
        {"./material/graphic/player.png",
         [&] { return LoadImageFileDivided("./material/graphic/player.png", 8, 4, 2, 40, 40, cells, 0); }, "folder"},
        {"./Material/SE/push1.wav", [] { return LoadSoundFile("./Material/SE/push1.wav", 3, -1); }, "folder"},
        {"./Material/BGM/ending.mp3", [] { return PlayMusicFile("./Material/BGM/ending.mp3", PLAY_LOOP); }, "folder"},
        {"/proc/self/mem", [] { return LoadImageFile("/proc/self/mem", 0); }, "reading it failed"},
        {"/proc/self/mem", [] { return LoadSoundFile("/proc/self/mem", 3, -1); }, "reading it failed"},
        {"empty.png", [] { return LoadImageFile("empty.png", 0); }, "(the file is empty)"},
        {"empty.wav", [] { return LoadSoundFile("empty.wav", 3, -1); }, "(the file is empty)"},
        {"socket.png", [] { return LoadImageFile("socket.png", 0); }, "(it cannot be opened: No such device or address)"},
        {"socket.wav", [] { return LoadSoundFile("socket.wav", 3, -1); },
         "(it cannot be opened: No such device or address)"},
        {"socket.mp3", [] { return PlayMusicFile("socket.mp3", PLAY_LOOP); },
         "(it cannot be opened: No such device or address)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const size_t before = LogLines().size();
        EXPECT_EQ(c.load(), -1);
        const std::vector<std::string> lines = LogLines();
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_NE(lines.back().find(c.path), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(c.why), std::string::npos) << lines.back();
    }
    for (ImageHandle cell : cells) EXPECT_EQ(cell, -1);
    EXPECT_EQ(IsMusicPlaying(), 0);
    EXPECT_STREQ(CurrentMusicPath(), "");

    std::string why;
    EXPECT_TRUE(kit::ReadWholeFile("/proc/self/mem", &why).empty());
    EXPECT_EQ(why, "reading it failed: Input/output error");
    EXPECT_TRUE(kit::ReadWholeFile(folder + "/none.png", &why).empty());
    EXPECT_EQ(why, "") << "a missing file needs no reason";

    // A folder in place of the alpha companion leaves the picture as it is.
    const std::string logo = WritePicture("logo.png", 2, 1, Solid(2, 1, {255, 255, 255}), 3);
    std::filesystem::create_directory(folder + "/logo_a.png");
    EXPECT_GE(LoadImageFile(logo.c_str(), 0), 0);
    EXPECT_NE(LogLines().back().find("logo_a.png could not be used (it is a folder, not a file)"), std::string::npos)
        << LogLines().back();
}

// Pictures larger than 4096 x 4096 by their header, and files cut short, are
// refused with one line naming the file and the reason; whole ones at the
// limit load.
TEST_F(PicturesTest, HugeOrCutPicturesAreRefusedAndLogged) {
    const std::string title = KELVARA_SOURCE_DIR "/material/graphic/title0.jpg";
    const std::string banner = KELVARA_SOURCE_DIR "/material/graphic/coralgate_bunner009.jpg";
    const std::string wide = WritePicture("wide.png", 4097, 1, Solid(4097, 1, {200}), 1);
    const std::string tall = WritePicture("tall.png", 2, 4097, Solid(2, 4097, {200}), 1);
    const std::string widest = WritePicture("widest.png", 4096, 2, Solid(4096, 2, {200}), 1);
    const std::string square = WritePicture("square.png", 40, 40, Solid(40, 40, {10, 200, 30, 255}), 4);
    struct Case {
        std::string path;
        const char* told;  // nullptr: loads
    };
    const Case cases[] = {
        {wide, "could not be loaded (4097 x 1 is larger than 4096 x 4096)"},
        {tall, "could not be loaded (2 x 4097 is larger than 4096 x 4096)"},
        {widest, nullptr},
        {square, nullptr},
        {CutCopy(square, folder + "/square-cut.png", 0.6), "could not be loaded (the file is cut short"},
        {title, nullptr},
        {banner, nullptr},
        {CutCopy(title, folder + "/title-cut.jpg", 0.6), "could not be loaded (the file is cut short"},
        {CutCopy(title, folder + "/title-nearly.jpg", 0.995), "could not be loaded (the file is cut short"},
    };
    for (const Case& c : cases) {
        const size_t before = LogLines().size();
        const ImageHandle image = LoadImageFile(c.path.c_str(), 0);
        const std::vector<std::string> lines = LogLines();
        if (c.told == nullptr) {
            EXPECT_NE(image, -1) << c.path;
            EXPECT_EQ(lines.size(), before) << lines.back();
            continue;
        }
        EXPECT_EQ(image, -1) << c.path;
        ASSERT_EQ(lines.size(), before + 1) << c.path;
        EXPECT_NE(lines.back().find(c.path), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(c.told), std::string::npos) << lines.back();
    }
    // A sheet is refused whole.
    ImageHandle cells[2] = {5, 5};
    EXPECT_EQ(LoadImageFileDivided(wide.c_str(), 2, 2, 1, 40, 1, cells, 0), -1);
    EXPECT_EQ(cells[0], -1);
    EXPECT_NE(LogLines().back().find("larger than 4096"), std::string::npos);
}

TEST_F(PicturesTest, GetImageSizeLeavesOutputsOfAnInvalidHandle) {
    int w = 12, h = 34;
    EXPECT_EQ(GetImageSize(-1, &w, &h), -1);
    EXPECT_EQ(GetImageSize(999999, &w, &h), -1);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 34);
}

TEST_F(PicturesTest, TheAlphaCompanionGivesTheAlpha) {
    // A white 2 x 1 picture without alpha; its companion: grey 0 and 255.
    std::string path = WritePicture("material/graphic/logo.png", 2, 1, Solid(2, 1, {255, 255, 255}), 3);
    WritePicture("material/graphic/logo_a.png", 2, 1, {0, 255}, 1);
    ImageHandle logo = LoadImageFile(path.c_str(), 0);
    ASSERT_GE(logo, 0);
    DrawRectangle(0, 0, 4, 1, MakeColorValue(0, 0, 255), 1);
    DrawImage(0, 0, logo, 1);
    EXPECT_EQ(BackBufferPixel(0, 0), MakeColorValue(0, 0, 255));
    EXPECT_EQ(BackBufferPixel(1, 0), MakeColorValue(255, 255, 255));

    // A companion of the wrong size is left unused, and said so.
    std::string other = WritePicture("other.png", 2, 1, Solid(2, 1, {0, 0, 0}), 3);
    WritePicture("other_a.png", 3, 1, {255, 255, 255}, 1);
    ImageHandle plain = LoadImageFile(other.c_str(), 0);
    ASSERT_GE(plain, 0);
    DrawImage(0, 0, plain, 1);  // black without alpha: left out
    EXPECT_EQ(BackBufferPixel(1, 0), MakeColorValue(255, 255, 255));
    ASSERT_EQ(LogLines().size(), 1u);
    EXPECT_NE(LogLines()[0].find("other_a.png"), std::string::npos);
}

TEST_F(PicturesTest, FormatIsKnownByContentAndPathsByAnyCase) {
    WritePicture("material/graphic/Title.PNG", 3, 2, Solid(3, 2, {0, 255, 0}), 3);
    // A PNG named .jpg loads all the same; the path's case is found out.
    std::filesystem::rename(folder + "/material/graphic/Title.PNG", folder + "/material/graphic/Title.JPG");
    ImageHandle title = LoadImageFile("./Material/GRAPHIC/title.jpg", 0);
    ASSERT_GE(title, 0);
    int w = 0, h = 0;
    GetImageSize(title, &w, &h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
}

TEST_F(PicturesTest, ResolvePathPrefersTheExactNameThenAnyCase) {
    std::filesystem::create_directories(folder + "/Material/SE");
    for (const char* name : {"Material/SE/push.wav", "Material/SE/PUSH.wav", "Material/SE/Bell.WAV"})
        std::ofstream(folder + "/" + name) << "x";
    struct Case {
        const char* asked;
        const char* found;
    } cases[] = {
        {"./Material/SE/push.wav", "./Material/SE/push.wav"},
        {"./Material/SE/PUSH.wav", "./Material/SE/PUSH.wav"},
        {"./material/se/bell.wav", "./Material/SE/Bell.WAV"},
        {"./MATERIAL/se/../SE/bell.wav", "./Material/SE/../SE/Bell.WAV"},
        {"./material/se/none.wav", "./material/se/none.wav"},  // not there: unchanged
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(kit::ResolvePath(c.asked), c.found) << c.asked;
    // Absolute paths resolve too.
    EXPECT_EQ(kit::ResolvePath((folder + "/material/se/BELL.wav").c_str()), folder + "/Material/SE/Bell.WAV");
}

}  // namespace
