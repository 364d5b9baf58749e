// A small hand-built stage for the contact and gimmick rules: an open 64 x 64
// field, records made in the test, the kit started headless with a chosen
// seed, and every sound slot filled with a short tone so a test can tell
// which sounds a rule started.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_control.h"
#include "shell/asset_slots.h"
#include "shell/frame_loop.h"
#include "shell/game_progress.h"
#include "shell/shell_reset.h"
#include "stage/game_object.h"
#include "stage/path_search.h"
#include "stage/stage_files.h"
#include "stage/stage_reset.h"
#include "stage/stage_scenes.h"
#include "support/headless_kit.h"
#include "support/sound_files.h"

namespace contact_fixture {

// A sound slot: an effect (SE_...) or, offset by 100, a voice (VOICE_...).
constexpr int VOICE(int id) { return 100 + id; }

// Links a record after the tail, as the object file's reader does.
inline void AppendInFileOrder(GameObject* record) {
    record->prev = objectListTail;
    record->next = nullptr;
    if (objectListTail != nullptr) {
        objectListTail->next = record;
    } else {
        objectListHead = record;
    }
    objectListTail = record;
}

// The list from head to tail, walked back from the tail as well, so a stale
// link either way shows.
inline std::vector<GameObject*> ListBothWays() {
    std::vector<GameObject*> forward, backward;
    for (GameObject* r = objectListHead; r != nullptr && forward.size() < 1000; r = r->next) forward.push_back(r);
    for (GameObject* r = objectListTail; r != nullptr && backward.size() < 1000; r = r->prev)
        backward.insert(backward.begin(), r);
    EXPECT_EQ(forward, backward);
    return forward;
}

}  // namespace contact_fixture

class ContactTest : public ::testing::Test {
public:
    static constexpr uint64_t DEFAULT_SEED = 7;

protected:
    void SetUp() override {
        char pattern[] = "/tmp/kelvara-contact-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        WriteToneWav(folder / "tone.wav", 20);
        StartKit(DEFAULT_SEED);

        ResetShellState();
        ResetStageState();
        currentScene = SCENE_PLAY;
        sceneFrames = 5;
        BuildPathGrid();
    }

    void TearDown() override {
        ResetStageState();
        ShutdownKit();
        ResetKitStartOptions();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Starts the kit afresh, so its random numbers begin the seed's sequence.
    void StartKit(uint64_t seed) {
        if (kitStarted) ShutdownKit();
        ConfigureKitStart(HeadlessOptions(seed));
        ASSERT_EQ(InitializeKit(), 0);
        kitStarted = true;
        const std::string tone = (folder / "tone.wav").string();
        for (SoundHandle& h : soundHandles) h = LoadSoundFile(tone.c_str(), 3, -1);
        for (SoundHandle& h : voiceHandles) h = LoadSoundFile(tone.c_str(), 3, -1);
        MarkSounds();
    }

    // Remembers where every sound stands; Sounded() then tells which started
    // since (each rule here starts a sound at most once).
    void MarkSounds() {
        for (int i = 0; i < SOUND_COUNT; ++i) soundMarks[i] = LastSoundBufferStarted(soundHandles[i]);
        for (int i = 0; i < VOICE_COUNT; ++i) voiceMarks[i] = LastSoundBufferStarted(voiceHandles[i]);
    }
    std::set<int> Sounded() const {
        std::set<int> started;
        for (int i = 0; i < SOUND_COUNT; ++i)
            if (LastSoundBufferStarted(soundHandles[i]) != soundMarks[i]) started.insert(i);
        for (int i = 0; i < VOICE_COUNT; ++i)
            if (LastSoundBufferStarted(voiceHandles[i]) != voiceMarks[i]) started.insert(contact_fixture::VOICE(i));
        return started;
    }

    // A record as the object file makes it, appended at the tail.
    static GameObject* Add(int kind, double x, double y) {
        GameObject* o = ResetObject();
        o->kind = kind;
        o->x = x;
        o->y = y;
        o->state = STATE_ACTIVE;
        o->layer = kind <= DOOR1       ? LAYER_GIMMICK
                   : kind <= ITEM08    ? LAYER_ITEM
                   : kind <= BARRICADE ? LAYER_ENEMY
                                       : LAYER_PLAYER;
        // Only the rule under test runs: the player and the enemies stand still.
        o->behavior = kind <= ITEM08 || kind == BARRICADE ? BEHAVE_GIMMICK : BEHAVE_NOTHING;
        contact_fixture::AppendInFileOrder(o);
        if (kind >= ENEMY00 && kind <= ENEMY06) {
            o->voice = voiceHandles[VOICE_ENEMY00 + kind - ENEMY00];
            enemiesLeft += 1;
        }
        if (kind == DOOR0) sealedDoor = o;
        if (kind == PLAYER) {
            o->voice = voiceHandles[VOICE_PLAYER];
            o->weaponCode = -1;
            o->shoesCode = -1;
            playerObject = o;
        }
        return o;
    }

    static int Count(int kind) {
        int n = 0;
        for (GameObject* o = objectListHead; o != nullptr; o = o->next) n += o->kind == kind;
        return n;
    }
    static GameObject* Find(int kind) {
        for (GameObject* o = objectListHead; o != nullptr; o = o->next)
            if (o->kind == kind) return o;
        return nullptr;
    }
    static bool Listed(const GameObject* record) {
        for (GameObject* o = objectListHead; o != nullptr; o = o->next)
            if (o == record) return true;
        return false;
    }

    // One pass over the list as the play scene makes it, behaviours only.
    static void RunPass() {
        playCursor = objectListHead;
        while (playCursor != nullptr) {
            behaviorTable[playCursor->behavior](playCursor);
            if (playCursor == nullptr) return;
            playCursor = playCursor->next;
        }
    }

    std::filesystem::path folder;
    bool kitStarted = false;
    int soundMarks[SOUND_COUNT] = {};
    int voiceMarks[VOICE_COUNT] = {};
};
