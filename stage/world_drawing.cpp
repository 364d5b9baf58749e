#include "stage/world_drawing.h"

#include <algorithm>

#include "shell/asset_slots.h"
#include "shell/game_progress.h"
#include "stage/stage_files.h"

double parallaxPrevX = 0;
double parallaxPrevY = 0;
double parallaxOffsetX = 0;
double parallaxOffsetY = 0;
int parallaxFrame = 0;
int parallaxTick = 0;

namespace {

constexpr int PLAYER_SCREEN_X = 300;
constexpr int PLAYER_SCREEN_Y = 220;
constexpr int TILE_PIXELS = 40;
constexpr int BACKGROUND_PIXELS = 80;
constexpr int BACKGROUND_FRAME_CALLS = 40;  // a frame shows for 41 calls

// A knock-away flight ends a few thousand pixels off the field; this bound
// only keeps absurd positions from overflowing an int.
constexpr double PIXEL_LIMIT = 1.0e8;

}  // namespace

int TruncPixel(double value) {
    if (!(value > -PIXEL_LIMIT)) return static_cast<int>(-PIXEL_LIMIT);  // NaN lands here too
    if (value > PIXEL_LIMIT) return static_cast<int>(PIXEL_LIMIT);
    return static_cast<int>(value);
}

int CameraX(double worldX) {
    int playerX = playerObject != nullptr ? TruncPixel(playerObject->x) : 0;
    return TruncPixel(worldX) - playerX + PLAYER_SCREEN_X;
}

int CameraY(double worldY) {
    int playerY = playerObject != nullptr ? TruncPixel(playerObject->y) : 0;
    return TruncPixel(worldY) - playerY + PLAYER_SCREEN_Y;
}

int AreaIndex() { return std::clamp(currentArea, 1, 3) - 1; }

double ScrollParallax(double offset, double playerMove) {
    offset -= playerMove / 5;
    // Below -80 wraps to 0 outright, not to offset + 80.
    if (offset < -BACKGROUND_PIXELS) return 0;
    if (offset >= 0) return offset - BACKGROUND_PIXELS;
    return offset;
}

void DrawWorld() {
    if (playerObject == nullptr) return;
    const double x = playerObject->x;
    const double y = playerObject->y;

    // A player whose flight is over no longer moves the background.
    if (playerObject->state == STATE_GONE) {
        parallaxPrevX = x;
        parallaxPrevY = y;
    }
    parallaxOffsetX = ScrollParallax(parallaxOffsetX, x - parallaxPrevX);
    parallaxOffsetY = ScrollParallax(parallaxOffsetY, y - parallaxPrevY);
    parallaxPrevX = x;
    parallaxPrevY = y;

    const ImageHandle background = imgBackground[AreaIndex()][parallaxFrame];
    const int left = TruncPixel(parallaxOffsetX);
    const int top = TruncPixel(parallaxOffsetY);
    for (int j = 0; j < 7; ++j) {
        for (int i = 0; i < 9; ++i) {
            DrawImage(left + BACKGROUND_PIXELS * i, top + BACKGROUND_PIXELS * j, background, 0);
        }
    }

    parallaxTick += 1;
    if (parallaxTick > BACKGROUND_FRAME_CALLS) {
        parallaxFrame += 1;
        parallaxTick = 0;
    }
    if (parallaxFrame > 1) parallaxFrame = 0;

    // Only the cells around the player: 8 left, 9 right, 6 up, 7 down.
    const int playerX = TruncPixel(x);
    const int playerY = TruncPixel(y);
    const int cx = TruncPixel(x / TILE_PIXELS);
    const int cy = TruncPixel(y / TILE_PIXELS);
    const int firstCol = std::max(cx - 8, 0);
    const int endCol = std::min(cx + 10, MAP_SIZE);
    const int firstRow = std::max(cy - 6, 0);
    const int endRow = std::min(cy + 8, MAP_SIZE);
    for (int row = firstRow; row < endRow; ++row) {
        for (int col = firstCol; col < endCol; ++col) {
            const int code = tileMap[row][col];
            // Codes 7 to 9 (and anything stranger) leave the background showing.
            if (code < 0 || code >= 7) continue;
            DrawImage(col * TILE_PIXELS - playerX + PLAYER_SCREEN_X, row * TILE_PIXELS - playerY + PLAYER_SCREEN_Y,
                      tileImages[code], code == TILE_SEE_THROUGH ? 1 : 0);
        }
    }
}
