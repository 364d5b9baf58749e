// A small antialiased rasteriser for the picture generator: shapes are signed
// distance functions in pixels (negative inside), filled with a one-pixel soft
// edge, composited over a premultiplied RGBA canvas.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0..255 components, the way colours are picked by eye.
Rgba Hex(int r, int g, int b, float a = 1.0f);
Rgba Mix(Rgba p, Rgba q, float t);
Rgba Scale(Rgba c, float brightness);  // colour only
Rgba WithAlpha(Rgba c, float a);

struct Box {
    float x0, y0, x1, y1;
};

struct Shape {
    std::function<float(float, float)> distance;
    Box bounds;
};

using Paint = std::function<Rgba(float, float)>;

Shape Circle(float cx, float cy, float r);
Shape Ellipse(float cx, float cy, float rx, float ry);
Shape RoundBox(float x0, float y0, float x1, float y1, float radius);
Shape Capsule(float ax, float ay, float bx, float by, float r);
Shape Polygon(std::vector<std::pair<float, float>> points);
Shape Ring(float cx, float cy, float r, float halfWidth);
Shape Union(const Shape& a, const Shape& b);
Shape Subtract(const Shape& a, const Shape& b);
Shape Intersect(const Shape& a, const Shape& b);
Shape Grow(const Shape& s, float by);  // negative shrinks
Shape Offset(const Shape& s, float dx, float dy);

enum class BlendOp { Over, Add };

struct Canvas {
    int width = 0, height = 0;
    std::vector<float> px;  // premultiplied r, g, b, a per pixel

    Canvas(int w, int h);
    void Put(int x, int y, Rgba c, float coverage, BlendOp op = BlendOp::Over);
    Rgba Get(int x, int y) const;  // straight colour
};

void Fill(Canvas& c, const Shape& s, Rgba colour, BlendOp op = BlendOp::Over);
void Fill(Canvas& c, const Shape& s, const Paint& paint, BlendOp op = BlendOp::Over);
// The shape with an outline of the given width around it.
void FillOutlined(Canvas& c, const Shape& s, Rgba fill, Rgba outline, float width);
void FillOutlined(Canvas& c, const Shape& s, const Paint& fill, Rgba outline, float width);
// A soft light around (and inside) the shape, falling off over radius pixels.
void Glow(Canvas& c, const Shape& s, Rgba colour, float radius, BlendOp op = BlendOp::Add);
void FillAll(Canvas& c, const Paint& paint);
// A line of the given width round the silhouette of everything drawn on the
// canvas so far, laid under it. Faint light (a glow's fringe) counts as
// outside, so the line hugs the solid shape.
void OutlineSilhouette(Canvas& c, Rgba outline, float width);

Paint Linear(float x0, float y0, Rgba c0, float x1, float y1, Rgba c1);
Paint Radial(float cx, float cy, float r, Rgba inner, Rgba outer);

// Copies src onto dst at (x, y), composited over what is there.
void Blit(Canvas& dst, const Canvas& src, int x, int y, float opacity = 1.0f);
// Multiplies every alpha (and premultiplied colour) by factor.
void FadeAll(Canvas& c, float factor);

// Deterministic random numbers for the textures.
struct Random {
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint32_t Next();
    float Unit();  // [0, 1)
    float Range(float lo, float hi);
};

// Smooth value noise in [0, 1], periodic over period cells so tiles repeat.
float Noise(float x, float y, int period, uint32_t seed);

// Writers. A picture drawn opaque by the game is written without alpha over
// `matte`; otherwise pixels of alpha 0 carry `hidden` as their colour, which
// is what shows wherever the game draws the picture without transparency.
bool WritePng(const std::string& path, const Canvas& c, bool withAlpha, Rgba matte = Rgba{0, 0, 0, 1});
bool WritePngFlattened(const std::string& path, const Canvas& c, Rgba hidden);
bool WriteJpeg(const std::string& path, const Canvas& c, int quality);
