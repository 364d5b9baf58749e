/*
 * Checks the stage's globals against each other and returns the first broken rule as a short
 * English message, or an empty string when all hold. BrokenStageInvariant walks the object list
 * once from head to tail, checking links, a loop bound and finite motion while counting active
 * enemies and noting each record. It then checks the tail, player, sealed door, barricades and
 * enemy count against that walk, and last the camera window. DescribeStageState writes the same
 * globals and records out as text.
 */
#include "stage/stage_invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_map>

#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "stage/game_object.h"
#include "stage/stage_files.h"
#include "stage/world_drawing.h"

namespace {

// More records than any stage could make: a list this long has a loop.
constexpr int MAX_RECORDS = 1 << 20;

// Both numbers arrive as doubles, so a format must use double conversions such as %.0f, and text
// past 255 characters is cut.
std::string Say(const char* format, double a = 0, double b = 0) {
    char text[256];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

bool Finite(const GameObject* r) {
    return std::isfinite(r->x) && std::isfinite(r->y) && std::isfinite(r->vx) && std::isfinite(r->vy);
}

// The window of cells the world drawing visits around the player, worked
// out as the drawing does: the player's cell (an absurd position held at the
// drawing's pixel limit), widened and cut to the maps.
std::string CameraWindowFault() {
    if (playerObject == nullptr) return "";
    const int col = TruncPixel(playerObject->x / 40), row = TruncPixel(playerObject->y / 40);
    const int left = std::max(col - 8, 0), right = std::min(col + 10, MAP_SIZE);
    const int top = std::max(row - 6, 0), bottom = std::min(row + 8, MAP_SIZE);
    if (left < 0 || top < 0 || right > MAP_SIZE || bottom > MAP_SIZE)
        return Say("the camera's cell window reaches outside the maps at cell (%.0f, %.0f)", col, row);
    return "";
}

}  // namespace

std::string BrokenStageInvariant() {
    if (currentScene < SCENE_QUIT || currentScene >= SCENE_COUNT)
        return Say("currentScene %.0f is outside the scene table", currentScene);

    int count = 0, activeEnemies = 0;
    // A null player or door counts as already listed, so a stage without one passes these checks.
    bool playerListed = playerObject == nullptr, doorListed = sealedDoor == nullptr;
    const GameObject* before = nullptr;
    std::unordered_map<const GameObject*, bool> listed;
    for (const GameObject* r = objectListHead; r != nullptr; r = r->next) {
        // For the head, before is still null, so a head with a prev fails here as record 0.
        if (r->prev != before)
            return Say("record %.0f of the list does not point back at record %.0f", count, count - 1);
        // Without this bound a loop in the next links would never end the walk.
        if (++count > MAX_RECORDS) return "the object list does not end (a loop in its next links)";
        // Only kinds ENEMY00 through ENEMY06 in STATE_ACTIVE count toward the total compared with
        // enemiesLeft.
        if (r->kind >= ENEMY00 && r->kind <= ENEMY06 && r->state == STATE_ACTIVE) ++activeEnemies;
        if (!Finite(r)) return Say("record %.0f (kind %.0f) stands or moves at NaN or infinity", count - 1, r->kind);
        playerListed = playerListed || r == playerObject;
        doorListed = doorListed || r == sealedDoor;
        // Kept so each barricadeList entry can be looked up once the walk ends.
        listed[r] = true;
        before = r;
    }
    if (objectListTail != before) return "objectListTail is not the last record of the list";
    if (objectListHead != nullptr && objectListHead->prev != nullptr) return "objectListHead has a prev";
    if (!playerListed) return "playerObject is not a record of the list";
    if (!doorListed) return "sealedDoor is not a record of the list";
    for (const GameObject* barricade : barricadeList)
        if (!listed.count(barricade)) return "a barricadeList entry is not a record of the list";
    if (activeEnemies != enemiesLeft)
        return Say("enemiesLeft is %.0f but %.0f enemies are still active", enemiesLeft, activeEnemies);
    return CameraWindowFault();
}

std::string DescribeStageState() {
    std::string text;
    char line[320];
    std::snprintf(line, sizeof line, "scene=%d stage=%d area=%d enemiesLeft=%d stageObjectCount=%d\n", currentScene,
                  currentStage, currentArea, enemiesLeft, stageObjectCount);
    text += line;
    int index = 0;
    // The cap of 4096 ends the dump even on a looped list, and a line past 319 characters is cut.
    for (const GameObject* r = objectListHead; r != nullptr && index < 4096; r = r->next, ++index) {
        std::snprintf(line, sizeof line,
                      "  #%d kind=%d state=%d x=%.17g y=%.17g vx=%.17g vy=%.17g behavior=%d layer=%d%s%s\n", index,
                      r->kind, r->state, r->x, r->y, r->vx, r->vy, r->behavior, r->layer,
                      r == playerObject ? " (player)" : "", r == sealedDoor ? " (sealed door)" : "");
        text += line;
    }
    return text;
}
