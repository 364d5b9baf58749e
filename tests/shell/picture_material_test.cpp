// The committed pictures as a player reads them. In every area the floor of
// the rooms stands well apart from the background round them and from the
// walls, and the walls from the background (by mean colour, as relative
// luminance contrast); area 3's basalt walls keep clear of its lava's hue;
// the fireball stands out on every floor by its colour; and every item the
// player holds, and the key, is ringed in ink so it reads on any tile it
// circles over.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::filesystem::path kGraphic = std::filesystem::path(KELVARA_SOURCE_DIR) / "material" / "graphic";

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

Picture Read(const char* file) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = (kGraphic / file).string();
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << path << ": " << image.message;
        return picture;
    }
    image.format = PNG_FORMAT_RGBA;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) ADD_FAILURE() << path;
    return picture;
}

struct Colour {
    double r, g, b;  // 0..255, as stored
};

Colour Mean(const Picture& p, int x0, int y0, int w, int h) {
    Colour sum{0, 0, 0};
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            sum.r += p.At(x, y)[0];
            sum.g += p.At(x, y)[1];
            sum.b += p.At(x, y)[2];
        }
    const double n = static_cast<double>(w) * h;
    return {sum.r / n, sum.g / n, sum.b / n};
}

double Linear(double c) {
    c /= 255;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Relative luminance and contrast ratio as WCAG defines them.
double Luminance(Colour c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }
double Contrast(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }
double Contrast(Colour a, Colour b) { return Contrast(Luminance(a), Luminance(b)); }

double Hue(Colour c) {
    const double top = std::max({c.r, c.g, c.b}), span = top - std::min({c.r, c.g, c.b});
    if (span <= 0) return 0;
    double h = top == c.r   ? std::fmod((c.g - c.b) / span + 6, 6)
               : top == c.g ? (c.b - c.r) / span + 2
                            : (c.r - c.g) / span + 4;
    return h * 60;
}

// CIE L*a*b* (D65), for telling colour from lightness.
struct Lab {
    double l, a, b;
};
Lab ToLab(Colour c) {
    const double r = Linear(c.r), g = Linear(c.g), b = Linear(c.b);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, y = 0.2126 * r + 0.7152 * g + 0.0722 * b,
                 z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The tiles of one area: cells of the floor and wall sheets, and both frames
// of its background.
struct Area {
    Colour floor, wall, background[2];
};

std::vector<Area> Areas() {
    const Picture floor = Read("floor.png"), wall = Read("wall.png");
    const char* backgrounds[3] = {"bg01.png", "bg02.png", "bg03.png"};
    std::vector<Area> areas;
    if (floor.width < 120 || wall.width < 120) return areas;
    for (int i = 0; i < 3; ++i) {
        const Picture bg = Read(backgrounds[i]);
        if (bg.width < 160) return {};
        areas.push_back({Mean(floor, 40 * i, 0, 40, 40),
                         Mean(wall, 40 * i, 0, 40, 40),
                         {Mean(bg, 0, 0, 80, 80), Mean(bg, 80, 0, 80, 80)}});
    }
    return areas;
}

TEST(PictureMaterial, FloorWallAndBackgroundOfEveryAreaStandApart) {
    const std::vector<Area> areas = Areas();
    ASSERT_EQ(areas.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Area& area = areas[i];
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE("area " + std::to_string(i + 1) + ", background frame " + std::to_string(frame));
            // The rooms read as rooms, not holes; the walls show against the
            // void and the floor against the walls.
            EXPECT_GE(Contrast(area.floor, area.background[frame]), 3.0);
            EXPECT_GE(Contrast(area.wall, area.background[frame]), 1.6);
        }
        EXPECT_GE(Contrast(area.floor, area.wall), 2.0) << "area " << i + 1;
    }
    // Area 3's walls are cold basalt over a sea of lava: a third of the
    // colour wheel and more from the lava's red.
    for (int frame = 0; frame < 2; ++frame) {
        const double apart = std::fabs(Hue(areas[2].wall) - Hue(areas[2].background[frame]));
        EXPECT_GE(std::min(apart, 360 - apart), 120.0) << "frame " << frame;
    }
}

// The fireball flies over the floor: on every floor its colour sets it apart,
// more than its brightness does.
TEST(PictureMaterial, TheFireballStandsOutOnEveryFloorByItsColour) {
    const Picture fire = Read("fire.png");
    ASSERT_EQ(fire.height, 25);
    Colour sum{0, 0, 0};
    int solid = 0;
    for (int y = 0; y < fire.height; ++y)
        for (int x = 0; x < fire.width; ++x) {
            if (fire.At(x, y)[3] < 128) continue;
            sum.r += fire.At(x, y)[0];
            sum.g += fire.At(x, y)[1];
            sum.b += fire.At(x, y)[2];
            ++solid;
        }
    ASSERT_GT(solid, 0);
    const Lab ball = ToLab({sum.r / solid, sum.g / solid, sum.b / solid});
    const std::vector<Area> areas = Areas();
    ASSERT_EQ(areas.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Lab floor = ToLab(areas[i].floor);
        const double colourApart = std::hypot(ball.a - floor.a, ball.b - floor.b);
        EXPECT_GE(colourApart, 45.0) << "area " << i + 1;
        EXPECT_GT(colourApart, std::fabs(ball.l - floor.l)) << "area " << i + 1;
    }
}

// Every cell of the item sheet (the seven weapons, the key, the stone
// shoes): its solid shape keeps off the cell's edge, so its outline closes;
// every solid pixel beside a see-through one is ink; that ink ring stands out
// on every area's floor; and inside the ring a good part of the item is lit,
// so it still shows on the dark tiles the ring sinks into.
TEST(PictureMaterial, EveryHeldItemAndTheKeyIsRingedInInk) {
    const Picture items = Read("item.png");
    ASSERT_EQ(items.width, 9 * 40);
    ASSERT_EQ(items.height, 40);
    const std::vector<Area> areas = Areas();
    ASSERT_EQ(areas.size(), 3u);
    for (int cell = 0; cell < 9; ++cell) {
        SCOPED_TRACE("item cell " + std::to_string(cell));
        auto solid = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < 40 && y < 40 && items.At(40 * cell + x, y)[3] >= 128;
        };
        auto luminance = [&](int x, int y) {
            const uint8_t* p = items.At(40 * cell + x, y);
            return Luminance({double(p[0]), double(p[1]), double(p[2])});
        };
        int onEdge = 0, ringPixels = 0, lightRing = 0;
        double ringSum = 0;
        std::vector<double> inside;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                if (!solid(x, y)) continue;
                if (x == 0 || y == 0 || x == 39 || y == 39) ++onEdge;
                bool ring = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) ring = ring || !solid(x + dx, y + dy);
                if (ring) {
                    ++ringPixels;
                    ringSum += luminance(x, y);
                    if (luminance(x, y) > 0.03) ++lightRing;
                } else {
                    inside.push_back(luminance(x, y));
                }
            }
        EXPECT_EQ(onEdge, 0) << "solid pixels on the cell's edge";
        ASSERT_GT(ringPixels, 0);
        EXPECT_EQ(lightRing, 0) << "of " << ringPixels << " outline pixels are not ink";
        const double ring = ringSum / ringPixels;
        for (int i = 0; i < 3; ++i) EXPECT_GE(Contrast(ring, Luminance(areas[i].floor)), 3.0) << "area " << i + 1;
        ASSERT_FALSE(inside.empty());
        const long lit = std::count_if(inside.begin(), inside.end(), [&](double l) { return Contrast(l, ring) >= 3; });
        EXPECT_GE(lit * 4, static_cast<long>(inside.size())) << lit << " of " << inside.size() << " inside pixels lit";
    }
}

}  // namespace
