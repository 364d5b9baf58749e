// The four 20-frame effects of 192 x 192: pick-up sparkle, hit, warp arrival
// and explosion. Every one fades to nothing by its last frame, since the game
// removes it right after showing that frame.
#include <cmath>

#include "art.h"

namespace {

constexpr float Pi = 3.14159265f;
constexpr float C = 96;  // centre of a frame

// Vertices alternate between the outer radius (even i) and the inner radius (odd i), spaced Pi /
// points apart starting at angle turn; points = 4 gives eight vertices 45 degrees apart.
Shape Star(float cx, float cy, float outer, float inner, int points, float turn) {
    std::vector<std::pair<float, float>> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = turn + i * Pi / points, r = i % 2 ? inner : outer;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Polygon(v);
}

// t runs from 0 on the first frame to 1 on the last. The core glow shows only while t < 0.3, and
// the ring widens from radius 12 to 82 as its half-width thins to 0.
void Sparkle(Canvas& c, float t) {
    if (t < 0.3f) Glow(c, Circle(C, C, 14 * (1 - t / 0.3f)), Hex(255, 250, 200, 0.8f), 10);
    Fill(c, Ring(C, C, 12 + 70 * t, 2.5f * (1 - t)), Hex(255, 230, 120, 0.7f), BlendOp::Add);
    for (int i = 0; i < 8; ++i) {
        float a = i * Pi / 4 + t * 1.5f, r = 16 + 64 * std::sqrt(t);
        float size = (i % 2 ? 7.0f : 11.0f) * (1 - 0.6f * t);
        float x = C + r * std::cos(a), y = C + r * std::sin(a);
        Glow(c, Circle(x, y, 1), Hex(255, 220, 90, 0.5f), 4);
        Fill(c, Star(x, y, size, size * 0.28f, 4, t * 3), i % 2 ? Hex(255, 255, 255) : Hex(255, 226, 100));
    }
    // The generator is seeded afresh on each call, so every frame draws the same 14 angles and
    // speeds and only t moves the particles along fixed paths.
    Random random(3);
    for (int i = 0; i < 14; ++i) {
        float a = random.Range(0, 2 * Pi), speed = random.Range(30, 85);
        float x = C + std::cos(a) * speed * t, y = C + std::sin(a) * speed * t + 20 * t * t;
        Fill(c, Circle(x, y, 1.8f * (1 - t) + 0.5f), Hex(255, 250, 210));
    }
}

void Hit(Canvas& c, float t) {
    // Ease-out: at t = 0.5, grow is already 0.875.
    float grow = 1 - std::pow(1 - t, 3.0f);
    if (t < 0.5f) {
        Shape burst = Star(C, C, 30 + 40 * grow, 10 + 14 * grow, 8, 0.2f);
        Glow(c, burst, Hex(255, 140, 40, 0.4f), 8);
        // Stays 1 until t ≈ 0.29, then falls linearly to 0 at t = 0.5, when this branch stops
        // running.
        float strength = std::min(1.0f, 2.4f - t * 4.8f);
        Fill(c, burst, Hex(255, 220, 120, strength));
        Fill(c, Star(C, C, 18 + 22 * grow, 7 + 6 * grow, 8, 0.6f), Hex(255, 255, 255, strength));
    }
    Fill(c, Ring(C, C, 16 + 72 * grow, 5 * (1 - t) + 0.5f), Hex(255, 255, 255, 0.9f));
    Fill(c, Ring(C, C, 10 + 58 * grow, 3 * (1 - t) + 0.5f), Hex(255, 150, 60, 0.8f), BlendOp::Add);
    for (int i = 0; i < 10; ++i) {
        // The streak length 18 (1 − t) reaches 0 on the last frame, leaving dots of radius 0.6.
        float a = i * 2 * Pi / 10 + 0.3f, r0 = 20 + 60 * grow, r1 = r0 + 18 * (1 - t);
        Fill(c,
             Capsule(C + r0 * std::cos(a), C + r0 * std::sin(a), C + r1 * std::cos(a), C + r1 * std::sin(a),
                     2.2f * (1 - t) + 0.6f),
             i % 2 ? Hex(255, 255, 255) : Hex(255, 190, 80));
    }
}

void WarpArrival(Canvas& c, float t) {
    // Rings close in on the arrival point, then a column of light rises.
    for (int i = 0; i < 3; ++i) {
        // Radii start at 88, 70 and 52; all three are skipped once t passes about 0.62.
        float r = std::max(0.0f, 88 * (1 - t * 1.6f) - i * 18);
        if (r > 1)
            Fill(c, Ring(C, C, r, 2.2f), i % 2 ? Hex(220, 130, 255, 0.9f) : Hex(110, 240, 255, 0.9f), BlendOp::Add);
    }
    // Rises to 1 at t ≈ 0.36, falls back to 0 at t ≈ 0.71, and stays there because the argument is
    // clamped at Pi.
    float column = std::sin(std::min(1.0f, t * 1.4f) * Pi);
    Glow(c, RoundBox(C - 14 * column, 0, C + 14 * column, C + 20, 14 * column), Hex(120, 220, 255, 0.35f * column), 8);
    Fill(c, RoundBox(C - 6 * column, 4, C + 6 * column, C + 16, 6 * column + 0.1f), Hex(230, 255, 255, column));
    Fill(c, Ellipse(C, C + 14, 10 + 40 * t, 4 + 12 * t), Hex(140, 230, 255, 0.6f * (1 - t)), BlendOp::Add);
    for (int i = 0; i < 12; ++i) {
        float a = i * 2 * Pi / 12 + t * 6, r = 80 * (1 - t) + 10;
        float x = C + r * std::cos(a), y = C + r * std::sin(a) * 0.6f - 30 * t;
        Fill(c, Circle(x, y, 2.4f), i % 2 ? Hex(200, 140, 255) : Hex(160, 250, 255));
    }
}

// A circle whose colour thins out to nothing at its rim.
void SoftCircle(Canvas& c, float x, float y, float r, Rgba colour) {
    Fill(c, Circle(x, y, r), [=](float px, float py) {
        // k is 0 within 0.45 r and 1 at the rim. Alpha falls by the smoothstep 3k² − 2k³, so at
        // 0.725 r, where k = 0.5, alpha halves.
        float k = std::clamp((std::hypot(px - x, py - y) / r - 0.45f) / 0.55f, 0.0f, 1.0f);
        return WithAlpha(colour, colour.a * (1 - k * k * (3 - 2 * k)));
    });
}

void Explosion(Canvas& c, float t) {
    float grow = 1 - std::pow(1 - t, 2.5f);
    // With a fixed seed, every frame places the same puffs and sparks. The spark loop draws from
    // this generator after the smoke loop, so changing the puff count also moves the sparks.
    Random random(9);
    for (int i = 0; i < 10; ++i) {
        float a = random.Range(0, 2 * Pi), d = random.Range(10, 40) * grow;
        float r = random.Range(26, 40) * (0.5f + grow);
        float x = C + d * std::cos(a), y = C + d * std::sin(a) - 18 * t;
        Rgba smoke = Mix(Hex(110, 100, 104), Hex(60, 52, 58), random.Unit());
        // Smoke is invisible until t ≈ 0.13 and reaches its 0.8 cap at t = 0.4.
        SoftCircle(c, x, y, r, WithAlpha(smoke, std::clamp(t * 3 - 0.4f, 0.0f, 0.8f)));
    }
    // heat reaches 0 at t ≈ 0.71, after which only smoke and sparks remain.
    float heat = std::max(0.0f, 1 - t * 1.4f);
    if (heat > 0) {
        Glow(c, Circle(C, C, 20 + 40 * grow), Hex(255, 100, 20, 0.45f * heat), 14);
        for (int i = 0; i < 7; ++i) {
            float a = i * 2 * Pi / 7 + 0.4f, d = 30 * grow;
            SoftCircle(c, C + d * std::cos(a), C + d * std::sin(a), (30 + 30 * grow) * (0.4f + 0.6f * heat),
                       Hex(255, 130, 30, heat));
        }
        SoftCircle(c, C, C, (40 + 30 * grow) * heat, Hex(255, 250, 210, heat));
    }
    for (int i = 0; i < 12; ++i) {
        float a = random.Range(0, 2 * Pi), speed = random.Range(60, 95);
        float x = C + std::cos(a) * speed * grow, y = C + std::sin(a) * speed * grow + 30 * t * t;
        Fill(c, Circle(x, y, 3 * (1 - t) + 0.8f), Hex(255, 200, 80));
    }
}

// Frame 0 gets t = 0 and frame 19 exactly t = 1. The fade factor 1 − t^2.2 is about 0.76 at frame
// 10 and 0 at frame 19.
Canvas Effect(void (*draw)(Canvas&, float)) {
    return Sheet(5, 4, 192, 192, [draw](Canvas& c, int frame) {
        float t = frame / 19.0f;
        draw(c, t);
        // Fade out: full strength early, nothing in the last frame.
        FadeAll(c, 1 - std::pow(t, 2.2f));
    });
}

}  // namespace

void WriteEffects(const std::string& dir) {
    Save(dir, "effect0.png", Effect(Sparkle), true);
    Save(dir, "effect1.png", Effect(Hit), true);
    Save(dir, "effect2.png", Effect(WarpArrival), true);
    Save(dir, "effect3.png", Effect(Explosion), true);
}
