// The chase step: a chasing enemy walks from tile corner to tile corner along
// the path it planned to the player, and plans again each time it arrives, so
// it follows the player around walls. Sharing a tile with the player it heads
// straight at the player; with no path it stands still for 60 frames.
#include "stage/chase_step.h"

#include <cmath>

#include "stage/path_search.h"
#include "stage/stage_files.h"

namespace {

constexpr double TILE_SIZE = 40;
// How long an enemy cut off from the player stands before it tries again.
constexpr int WAIT_AFTER_NO_PATH = 60;

// The chase always kept its measures in single precision: each is worked out
// in double precision and rounded to a float once, as it is stored.
float AbsoluteDifference(double a, double b) { return static_cast<float>(std::fabs(a - b)); }

float Distance(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// The cell under the middle of a 40 x 40 box.
TileCoord CentreCell(const GameObject* object) {
    return TileCoord{static_cast<int>(std::floor((object->x + 20) / TILE_SIZE)),
                     static_cast<int>(std::floor((object->y + 20) / TILE_SIZE))};
}

bool SameCell(TileCoord a, TileCoord b) { return a.col == b.col && a.row == b.row; }

// Turns toward the way it moves; a tie of the two axes faces sideways.
void FaceVelocity(GameObject* enemy) {
    if (enemy->vx == 0 && enemy->vy == 0) return;
    if (std::fabs(enemy->vy) > std::fabs(enemy->vx)) {
        enemy->facing = enemy->vy < 0 ? FACE_UP : FACE_DOWN;
    } else {
        enemy->facing = enemy->vx <= 0 ? FACE_LEFT : FACE_RIGHT;
    }
}

}  // namespace

void ChaseStep(GameObject* enemy, bool avoidSlippery) {
    const GameObject* player = playerObject;
    const double cornerX = TILE_SIZE * enemy->tile.col;
    const double cornerY = TILE_SIZE * enemy->tile.row;
    const float dx = AbsoluteDifference(player->x, enemy->x);
    const float dy = AbsoluteDifference(player->y, enemy->y);
    const float d = Distance(enemy->x, enemy->y, cornerX, cornerY);

    // Arrived on the corner, or about to pass it while the player is not
    // close by: plan the next step. With the player close on both axes a slow
    // enemy keeps stepping across its corner instead.
    const bool arrived = d == 0 || (d < std::fabs(enemy->speed) && (dx > TILE_SIZE || dy > TILE_SIZE));
    if (enemy->waitFrames == 0 && arrived) {
        enemy->x = cornerX;
        enemy->y = cornerY;
        const TileCoord goal = CentreCell(player);
        lastPath = FindPath(avoidSlippery, enemy->tile.col, enemy->tile.row, goal.col, goal.row);
        if (lastPath.empty()) {
            // Cut off: stand on the corner, neither moving nor turning, and
            // count the wait from the next frame on.
            enemy->waitFrames = WAIT_AFTER_NO_PATH;
            enemy->tile = CentreCell(enemy);
            return;
        }
        enemy->tile = lastPath.front();
    }

    double towardX, towardY;
    if (SameCell(CentreCell(enemy), CentreCell(player))) {
        // In the player's own cell the path no longer matters.
        towardX = player->x;
        towardY = player->y;
    } else {
        towardX = TILE_SIZE * enemy->tile.col;
        towardY = TILE_SIZE * enemy->tile.row;
    }
    const float e = Distance(enemy->x, enemy->y, towardX, towardY);
    if (e > 0) {
        enemy->vx = (towardX - enemy->x) / e * enemy->speed;
        enemy->vy = (towardY - enemy->y) / e * enemy->speed;
    } else {
        enemy->vx = 0;
        enemy->vy = 0;
    }
    enemy->x += enemy->vx;
    enemy->y += enemy->vy;

    if (enemy->waitFrames > 0) enemy->waitFrames -= 1;
    FaceVelocity(enemy);
}
