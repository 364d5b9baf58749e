/*
 * Builds pictures from signed-distance shapes and writes them out as PNG or JPEG. Each Shape pairs
 * a distance function, negative inside and positive outside, with a bounding box that the
 * combinators below carry along. Fill and Glow sample that distance at the pixel centres inside
 * the box and turn it into coverage. Canvas keeps premultiplied float RGBA, which Put composites
 * into and Get divides back out. The writers turn that into 8-bit rows for libpng or libjpeg, and
 * Random and Noise supply repeatable variation.
 */
#include "canvas.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

// Channels from 0..255 become 0..1 floats, while alpha is taken as already in 0..1: Hex(255, 128,
// 0) gives {1, 0.502, 0}.
Rgba Hex(int r, int g, int b, float a) { return Rgba{r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Mix interpolates linearly, so t = 0 gives p and t = 1 gives q; t is not clamped, and values
// outside 0..1 extrapolate.
Rgba Mix(Rgba p, Rgba q, float t) {
    return Rgba{p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// Results can rise above 1; Byte clamps them only when the picture is written.
Rgba Scale(Rgba c, float k) { return Rgba{c.r * k, c.g * k, c.b * k, c.a}; }
Rgba WithAlpha(Rgba c, float a) { return Rgba{c.r, c.g, c.b, a}; }

namespace {

float Length(float x, float y) { return std::sqrt(x * x + y * y); }
// Shapes pad their bounds by 1 because coverage reaches out to a distance of 0.5, so an unpadded
// box would clip the antialiased edge.
Box Pad(Box b, float p) { return Box{b.x0 - p, b.y0 - p, b.x1 + p, b.y1 + p}; }

}  // namespace

Shape Circle(float cx, float cy, float r) {
    return Shape{[=](float x, float y) { return Length(x - cx, y - cy) - r; },
                 Pad({cx - r, cy - r, cx + r, cy + r}, 1)};
}

// k is the scaled radius (1 on the rim) and g is the length of k's gradient times k, so k(k-1)/g
// is a first-order distance: at x = cx + 2rx on the axis, k = 2, g = 2/rx, giving rx exactly; at
// the centre the gradient vanishes and the smaller radius is returned.
Shape Ellipse(float cx, float cy, float rx, float ry) {
    // Scaled circle distance: exact on the axes, close enough elsewhere for
    // a one-pixel edge.
    return Shape{[=](float x, float y) {
                     float dx = (x - cx) / rx, dy = (y - cy) / ry;
                     float k = Length(dx, dy);
                     if (k < 1e-6f) return -std::min(rx, ry);
                     float g = Length(dx / rx, dy / ry);
                     return k * (k - 1.0f) / g;
                 },
                 Pad({cx - rx, cy - ry, cx + rx, cy + ry}, 1)};
}

// hx and hy are the half sizes of the inner box left after the corners are rounded off, and q is
// how far the point lies beyond that box on each axis. For 0..20 x 0..10 with radius 2, hx = 8 and
// hy = 3, so the point (25, 5) gives qx = 7 and qy = -3. That is 7 + 0 - 2 = 5, five pixels past
// the edge at x = 20.
Shape RoundBox(float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    return Shape{[=](float x, float y) {
                     float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
                     return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
                 },
                 Pad({x0, y0, x1, y1}, 1)};
}

// h projects the point onto the segment and is clamped to its ends; a zero-length segment gives h
// = 0, so the capsule becomes a circle at a.
Shape Capsule(float ax, float ay, float bx, float by, float r) {
    return Shape{[=](float x, float y) {
                     float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
                     float len2 = dx * dx + dy * dy;
                     float h = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
                     return Length(px - dx * h, py - dy * h) - r;
                 },
                 Pad({std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r}, 1)};
}

// The box starts inverted at ±1e9 so the first vertex sets it. Distance is the nearest edge, and
// the sign comes from an even-odd crossing count, so either winding works.
Shape Polygon(std::vector<std::pair<float, float>> v) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (auto [x, y] : v) b = Box{std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
    return Shape{
        [v](float x, float y) {
            float d = 1e9f;
            bool inside = false;
            for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
                float ex = v[j].first - v[i].first, ey = v[j].second - v[i].second;
                float wx = x - v[i].first, wy = y - v[i].second;
                float len2 = ex * ex + ey * ey;
                float h = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
                d = std::min(d, Length(wx - ex * h, wy - ey * h));
                // The edge counts only if it straddles the horizontal line through y, which also
                // keeps its two y values distinct for the division. It also has to cross that line
                // to the right of the point, and each crossing flips inside.
                if (((v[i].second > y) != (v[j].second > y)) &&
                    x < (v[j].first - v[i].first) * (y - v[i].second) / (v[j].second - v[i].second) + v[i].first)
                    inside = !inside;
            }
            return inside ? -d : d;
        },
        Pad(b, 1)};
}

// Ring is a band halfWidth wide on each side of the circle of radius r: the distance to that
// circle, less the half width.
Shape Ring(float cx, float cy, float r, float halfWidth) {
    float outer = r + halfWidth;
    return Shape{[=](float x, float y) { return std::fabs(Length(x - cx, y - cy) - r) - halfWidth; },
                 Pad({cx - outer, cy - outer, cx + outer, cy + outer}, 1)};
}

Shape Union(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    return Shape{[=](float x, float y) { return std::min(da(x, y), db(x, y)); },
                 Box{std::min(a.bounds.x0, b.bounds.x0), std::min(a.bounds.y0, b.bounds.y0),
                     std::max(a.bounds.x1, b.bounds.x1), std::max(a.bounds.y1, b.bounds.y1)}};
}

// Taking the maximum with -b keeps a only where it lies outside b; a's bounds are kept because the
// result never leaves a.
Shape Subtract(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    return Shape{[=](float x, float y) { return std::max(da(x, y), -db(x, y)); }, a.bounds};
}

// The intersected box can come out inverted when the shapes' boxes do not overlap, and Rasterise
// then visits no pixel.
Shape Intersect(const Shape& a, const Shape& b) {
    auto da = a.distance, db = b.distance;
    return Shape{[=](float x, float y) { return std::max(da(x, y), db(x, y)); },
                 Box{std::max(a.bounds.x0, b.bounds.x0), std::max(a.bounds.y0, b.bounds.y0),
                     std::min(a.bounds.x1, b.bounds.x1), std::min(a.bounds.y1, b.bounds.y1)}};
}

// A negative `by` shrinks the shape; the bounds grow only for a positive one.
Shape Grow(const Shape& s, float by) {
    auto d = s.distance;
    return Shape{[=](float x, float y) { return d(x, y) - by; }, Pad(s.bounds, std::max(by, 0.0f))};
}

// Sampling at the point moved back by (dx, dy) moves the shape forward by that much.
Shape Offset(const Shape& s, float dx, float dy) {
    auto d = s.distance;
    return Shape{[=](float x, float y) { return d(x - dx, y - dy); },
                 Box{s.bounds.x0 + dx, s.bounds.y0 + dy, s.bounds.x1 + dx, s.bounds.y1 + dy}};
}

// Each pixel takes four floats; all zero is fully transparent.
Canvas::Canvas(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h * 4, 0.0f) {}

// Pixels off the canvas and zero coverage are ignored. Over is premultiplied source-over; the
// other operation adds colour without a cap and caps alpha at 1. Red at a = 0.5 over empty stores
// {0.5, 0, 0, 0.5}, which Get reads back as {1, 0, 0, 0.5}.
void Canvas::Put(int x, int y, Rgba c, float coverage, BlendOp op) {
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0) return;
    float* p = &px[(static_cast<size_t>(y) * width + x) * 4];
    float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (op == BlendOp::Over) {
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    } else {
        p[0] += c.r * a;
        p[1] += c.g * a;
        p[2] += c.b * a;
        p[3] = std::min(1.0f, p[3] + a);
    }
}

// Get checks no bounds, so callers must stay on the canvas. It divides the premultiplied colour by
// alpha, and near-zero alpha returns transparent black instead of dividing.
Rgba Canvas::Get(int x, int y) const {
    const float* p = &px[(static_cast<size_t>(y) * width + x) * 4];
    if (p[3] <= 1e-6f) return Rgba{0, 0, 0, 0};
    return Rgba{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

namespace {

// Floor and ceil take in pixels the box only partly covers, then clamp to the canvas; each pixel
// is sampled at its centre.
template <typename CoverageFn>
void Rasterise(Canvas& c, Box b, const Paint& paint, BlendOp op, CoverageFn coverage) {
    int x0 = std::max(0, static_cast<int>(std::floor(b.x0))), y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    int x1 = std::min(c.width, static_cast<int>(std::ceil(b.x1))),
        y1 = std::min(c.height, static_cast<int>(std::ceil(b.y1)));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float k = coverage(fx, fy);
            if (k > 0) c.Put(x, y, paint(fx, fy), k, op);
        }
}

}  // namespace

// Coverage is 0.5 minus the distance, clamped to 0..1. It is full at -0.5 or deeper, half on the
// edge and none at 0.5, which gives a one-pixel soft edge: a distance of 0.2 gives 0.3.
void Fill(Canvas& c, const Shape& s, const Paint& paint, BlendOp op) {
    Rasterise(c, s.bounds, paint, op,
              [&](float x, float y) { return std::clamp(0.5f - s.distance(x, y), 0.0f, 1.0f); });
}

void Fill(Canvas& c, const Shape& s, Rgba colour, BlendOp op) {
    Fill(
        c, s, [colour](float, float) { return colour; }, op);
}

// The grown shape goes down first in the outline colour and the fill goes on top, so only a band
// `width` wide of the outline shows; the other order would hide the fill.
void FillOutlined(Canvas& c, const Shape& s, const Paint& fill, Rgba outline, float width) {
    Fill(c, Grow(s, width), outline);
    Fill(c, s, fill);
}

void FillOutlined(Canvas& c, const Shape& s, Rgba fill, Rgba outline, float width) {
    FillOutlined(
        c, s, [fill](float, float) { return fill; }, outline, width);
}

// Coverage is 1 inside and exp(-d/radius) outside. The box reaches 5 radii, where the falloff is
// about 0.007, and nothing beyond that is drawn.
void Glow(Canvas& c, const Shape& s, Rgba colour, float radius, BlendOp op) {
    Box b = Pad(s.bounds, radius * 5);
    Rasterise(
        c, b, [colour](float, float) { return colour; }, op,
        [&](float x, float y) {
            float d = s.distance(x, y);
            return d <= 0 ? 1.0f : std::exp(-d / radius);
        });
}

void FillAll(Canvas& c, const Paint& paint) {
    Rasterise(c, Box{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)}, paint, BlendOp::Over,
              [](float, float) { return 1.0f; });
}

// solid maps alpha 0.2..0.8 onto 0..1, so faint fringes barely feed the outline. Each pixel takes
// the strongest neighbour within width + 0.5, weighted by nearness. For width 1, reach = 2, and a
// solid pixel 1 away gives 0.5 while one √2 away gives about 0.09.
void OutlineSilhouette(Canvas& c, Rgba outline, float width) {
    auto solid = [&c](int x, int y) {
        if (x < 0 || y < 0 || x >= c.width || y >= c.height) return 0.0f;
        return std::clamp((c.px[(static_cast<size_t>(y) * c.width + x) * 4 + 3] - 0.2f) / 0.6f, 0.0f, 1.0f);
    };
    const int reach = static_cast<int>(std::ceil(width + 0.5f));
    Canvas ringed(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            float cover = 0;
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    float near =
                        std::clamp(width + 0.5f - Length(static_cast<float>(dx), static_cast<float>(dy)), 0.0f, 1.0f);
                    // A neighbour is sampled only when its nearness alone could raise cover.
                    if (near > cover) cover = std::max(cover, near * solid(x + dx, y + dy));
                }
            ringed.Put(x, y, outline, cover);
        }
    // The original is blitted over the outline, so the outline shows only around it; the result
    // then replaces c.
    Blit(ringed, c, 0, 0);
    c = ringed;
}

// t is the point's projection onto the line from (x0, y0) to (x1, y1), clamped to 0..1; when both
// ends are the same point, c0 fills everywhere.
Paint Linear(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    return [=](float x, float y) {
        float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0.0f;
        return Mix(c0, c1, t);
    };
}

Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer) {
    return [=](float x, float y) { return Mix(inner, outer, std::clamp(Length(x - cx, y - cy) / r, 0.0f, 1.0f)); };
}

// Because src is premultiplied, its colour is only scaled by opacity, while dst is weighted by 1 -
// a. Transparent source pixels leave dst unchanged, and pixels landing off dst are skipped.
void Blit(Canvas& dst, const Canvas& src, int ox, int oy, float opacity) {
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) {
            int tx = x + ox, ty = y + oy;
            if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
            const float* s = &src.px[(static_cast<size_t>(y) * src.width + x) * 4];
            float* d = &dst.px[(static_cast<size_t>(ty) * dst.width + tx) * 4];
            float a = s[3] * opacity;
            for (int k = 0; k < 3; ++k) d[k] = s[k] * opacity + d[k] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
}

// Scaling all four premultiplied channels fades opacity while keeping hue.
void FadeAll(Canvas& c, float factor) {
    for (float& v : c.px) v *= factor;
}

// xorshift with shifts 13, 7 and 17 over the 64-bit state, returning its high 32 bits.
uint32_t Random::Next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 32);
}

// The top 24 bits over 2^24 land in [0, 1), and exactly so, since a float holds 24 bits of
// mantissa.
float Random::Unit() { return (Next() >> 8) / 16777216.0f; }
float Random::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

namespace {

// The double modulo wraps negatives as well, so -1 with period 8 becomes 7. The hash's low 24 bits
// then map onto [0, 1].
float Lattice(int x, int y, int period, uint32_t seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFFFF) / 16777215.0f;
}

}  // namespace

// Value noise: the four surrounding lattice values are blended bilinearly after a 3t² - 2t³ fade,
// so at x = 2.5 the weight is 0.5. Because Lattice wraps, the noise tiles every `period` units.
float Noise(float x, float y, int period, uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float fx = x - ix, fy = y - iy;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = Lattice(ix, iy, period, seed), b = Lattice(ix + 1, iy, period, seed);
    float c = Lattice(ix, iy + 1, period, seed), d = Lattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

namespace {

// Byte clamps to 0..1 and rounds, so 0.5 becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// libpng reports errors by jumping back to the setjmp, where the structures are freed, the file is
// closed and false is returned. data must hold height rows of width × 3 or 4 bytes, and success
// also needs fclose to succeed.
bool WriteRows(const std::string& path, int width, int height, bool withAlpha, const std::vector<uint8_t>& data) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    int stride = width * (withAlpha ? 4 : 3);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<uint8_t*>(&data[static_cast<size_t>(y) * stride]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

// Straight 8-bit pixels: colour over `under` where withAlpha is off.
std::vector<uint8_t> Pixels(const Canvas& c, bool withAlpha, Rgba under, bool flattenColour) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(c.width) * c.height * 4);
    // flat is the premultiplied colour laid over `under`, always opaque. With alpha kept and no
    // flattening, the colour is unpremultiplied and transparent pixels take under's colour; with
    // flattening, the flat colour is written beside the true alpha.
    for (size_t i = 0; i < c.px.size(); i += 4) {
        const float* p = &c.px[i];
        float a = p[3];
        Rgba flat{p[0] + under.r * (1 - a), p[1] + under.g * (1 - a), p[2] + under.b * (1 - a), 1};
        Rgba colour = flat;
        if (withAlpha && !flattenColour) colour = a > 1e-6f ? Rgba{p[0] / a, p[1] / a, p[2] / a, a} : under;
        out.push_back(Byte(colour.r));
        out.push_back(Byte(colour.g));
        out.push_back(Byte(colour.b));
        if (withAlpha) out.push_back(Byte(a));
    }
    return out;
}

}  // namespace

// matte is the background when alpha is dropped, and the colour of fully transparent pixels when
// it is kept.
bool WritePng(const std::string& path, const Canvas& c, bool withAlpha, Rgba matte) {
    return WriteRows(path, c.width, c.height, withAlpha, Pixels(c, withAlpha, matte, false));
}

// RGB is the picture composited over `hidden`, and alpha is kept as it is.
bool WritePngFlattened(const std::string& path, const Canvas& c, Rgba hidden) {
    return WriteRows(path, c.width, c.height, true, Pixels(c, true, hidden, true));
}

// The picture is composited over opaque black into three components. libjpeg's standard error
// manager handles failures by exiting the program, so only a failed open or close returns false.
bool WriteJpeg(const std::string& path, const Canvas& c, int quality) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    std::vector<uint8_t> rgb = Pixels(c, false, Rgba{0, 0, 0, 1}, false);
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = c.width;
    info.image_height = c.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One scanline at a time is handed from the RGB buffer, indexed by libjpeg's own row counter.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = &rgb[static_cast<size_t>(info.next_scanline) * c.width * 3];
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}
