// The title picture standing still, then breaking into its 300 pieces, which
// are thrown up and sideways and fall off the screen.
#include "screens/title_shatter.h"

#include "shell/asset_slots.h"
#include "shell/frame_loop.h"

int shatterFrame = -1;
TitleShard* shatterPieces = nullptr;

// The picture stands whole for 55 frames, then the pieces fly for 120: long
// enough for every one of them to fall below the screen.
constexpr int SHATTER_STILL_FRAMES = 55;
constexpr int SHATTER_LAST_FLIGHT_FRAME = 174;

static void BuildTitleShards() {
    shatterPieces = new TitleShard[TITLE_SHARD_COUNT];
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 20; ++column) {
            TitleShard& piece = shatterPieces[20 * row + column];
            piece.x = 32.0 * column;
            piece.y = 32.0 * row;
            // The draws come in this order, piece by piece: side, sideways
            // speed, upward speed.
            int side = GetRandomUpTo(1000);
            int sideways = GetRandomUpTo(5);
            piece.flightVx0 = side <= 500 ? -(5.5 + sideways) : 5.5 + sideways;
            piece.flightVy0 = -(5.5 + GetRandomUpTo(5));
            piece.vx = 0;
            piece.vy = 0;
            piece.flightFrame = 0;
            piece.flightAx = 0;
            piece.flightAy = 1.2345;
            piece.image = imgTitlePieces[20 * row + column];
        }
    }
}

static void DrawTitleShards() {
    for (int i = 0; i < TITLE_SHARD_COUNT; ++i) {
        const TitleShard& piece = shatterPieces[i];
        DrawImage(static_cast<int>(piece.x), static_cast<int>(piece.y), piece.image, 0);
    }
}

static void StepTitleShard(TitleShard& piece) {
    piece.vx = piece.flightFrame * piece.flightAx + piece.flightVx0;
    piece.vy = piece.flightFrame * piece.flightAy + piece.flightVy0;
    piece.flightFrame += 1;
    piece.x += piece.vx;
    piece.y += piece.vy;
}

// The pieces and the maker logo are never shown again: their pictures go.
static void ReleaseTitleShards() {
    for (int i = 0; i < TITLE_SHARD_COUNT; ++i) {
        DeleteImage(imgTitlePieces[i], 0);
        imgTitlePieces[i] = -1;
    }
    DeleteImage(imgMakerLogo, 0);
    imgMakerLogo = -1;
    delete[] shatterPieces;
    shatterPieces = nullptr;
}

void SceneTitleShatter() {
    if (shatterFrame < 0) {
        BuildTitleShards();  // this frame stays black
        shatterFrame = 0;
    } else if (shatterFrame < SHATTER_STILL_FRAMES) {
        DrawTitleShards();
        shatterFrame += 1;
    } else if (shatterFrame <= SHATTER_LAST_FLIGHT_FRAME) {
        for (int i = 0; i < TITLE_SHARD_COUNT; ++i) {
            TitleShard& piece = shatterPieces[i];
            DrawImage(static_cast<int>(piece.x), static_cast<int>(piece.y), piece.image, 0);
            StepTitleShard(piece);
        }
        shatterFrame += 1;
    } else {
        ReleaseTitleShards();  // this frame stays black too
        shatterFrame = SHATTER_LAST_FLIGHT_FRAME + 2;
        currentScene = SCENE_LOGO_SLIDE;
    }
}
