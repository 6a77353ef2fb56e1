// The board's sounds, haptics and templates in the game scene: a group clear
// plays one of the clear sounds through the sound manager, a small tap and
// the merge it brings play none, and a tap stops the device's running pulse.
#include <gtest/gtest.h>

#include <string>

#include "board/BoardManager.h"
#include "board/GameFactor.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/RecordingAudioBackend.h"
#include "framework/SoundManager.h"
#include "game/GameFactorRemote.h"
#include "platform/FakeHaptics.h"
#include "tests/game/GameSceneFixture.h"

namespace {

// Runs a started and settled game scene and compares counts taken before a tap with those after
// it. Sounds come from the recording audio backend, pulse stops from the cancel counter of the
// fake haptics. SetUp fills board and rec, which the tap tests and ClearSounds rely on. The last
// test instead completes a fake remote fetch and reads the result from the scene's GameFactor.
class GameBoardFeedbackTest : public GameSceneFixture {
  protected:
    // A failed assertion here keeps the test body from running, so no test sees a null rec.
    void SetUp() override {
        GameSceneFixture::SetUp();
        SkipTutorial();
        ASSERT_TRUE(StartAndSettle());
        board = Board();
        rec = AudioSystem::Recording();
        ASSERT_NE(rec, nullptr);
    }
    // Adds up the plays of five consecutive Sound values from BigBlock_1 on, so the total rises by
    // one whichever of them was chosen. The five must stay adjacent in the enum.
    int ClearSounds() const {
        int n = 0;
        for (int i = 0; i < 5; ++i)
            n += rec->CountPlayed(SoundManager::Name(
                static_cast<SoundManager::Sound>(int(SoundManager::Sound::BigBlock_1) + i)));
        return n;
    }
    BoardManager* board = nullptr;
    RecordingAudioBackend* rec = nullptr;
};

TEST_F(GameBoardFeedbackTest, AGroupClearPlaysOneClearSoundAndATapStopsTheRunningPulse) {
    const int index = FindBigNormalBlock();
    ASSERT_GE(index, 0);
    const int sounds = ClearSounds();
    const int cancels = fakes->haptics->cancels;
    TapCell(index);
    EXPECT_EQ(ClearSounds(), sounds + 1);
    EXPECT_EQ(fakes->haptics->cancels, cancels + 1);
}

TEST_F(GameBoardFeedbackTest, ASmallTapAndItsFallsPlayNoClearSound) {
    const int index = FindSmallNormalBlock();
    ASSERT_GE(index, 0);
    const int sounds = ClearSounds();
    const int cancels = fakes->haptics->cancels;
    TapCell(index);
    // Falls and merges take many frames, so the sounds are compared only once the board is at
    // rest.
    ASSERT_TRUE(app.StepUntil([this] { return board->IsSettled(); }, 1200));
    EXPECT_EQ(ClearSounds(), sounds);
    EXPECT_EQ(fakes->haptics->cancels, cancels + 1);
}

TEST_F(GameBoardFeedbackTest, TheSceneTakesRemoteSettingsIntoItsTuning) {
    GameFactor* factor = Scene()->_gameFactor.Get();
    ASSERT_NE(factor, nullptr);
    EXPECT_NE(factor->gameObject()->GetComponent<GameFactorRemote>(), nullptr);
    EXPECT_GE(fakes->remote->fetchCount, 1);
    fakes->remote->Complete(RemoteSettings::ConfigOrigin::Remote, "a-5", {{"Event1", true}});
    EXPECT_EQ(factor->assignmentId, "a-5");
    EXPECT_TRUE(factor->_isEvent1);
}

}  // namespace
