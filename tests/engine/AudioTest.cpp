/*
 * Plays clips through one audio source in a headless app and compares the source's state with what
 * a recording backend noted, so sound is tested without a device. Playback time moves with stepped
 * frames, not with the wall clock, so a test sets a clip, plays it, steps a chosen number of
 * frames and can then expect an exact position. The loader tests bypass the source and turn bytes
 * into clips directly. The last test builds a windowed engine by hand and accepts either real
 * mixing or the recorder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/AppServices.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/RecordingAudioBackend.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestApp.h"

namespace {

class AudioTest : public ::testing::Test {
  protected:
    // Must stay the first member: members initialise in order, and both the source and the
    // recorder below need the running engine this brings up.
    TestApp app;
    AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    RecordingAudioBackend& rec = *AudioSystem::Recording();
};

TEST_F(AudioTest, LoadersReadFormatAndLengthOfWavAndOgg) {
    auto silent = AudioClip::CreateSilent("S", 0.5f, 8000);
    ASSERT_TRUE(silent);
    const AssetLoader* wav = AssetLoaders::Find(".wav");
    ASSERT_NE(wav, nullptr);
    // The name and path come from the context, while rate, channels and length are read from the
    // bytes: 0.5 s at 8000 Hz is 4000 samples in one channel.
    AssetPtr loaded = (*wav)(silent->bytes(), AssetLoadContext{"Sound/SE/Click", "Click", ".wav", {}});
    auto clip = AssetCast<AudioClip>(loaded);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Click");
    EXPECT_EQ(clip->path(), "Sound/SE/Click");
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);

    std::ifstream in(std::string(SourceDir()) + "/tests/data/tone_0_25s.ogg", std::ios::binary);
    // The parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const AssetLoader* ogg = AssetLoaders::Find(".ogg");
    ASSERT_NE(ogg, nullptr);
    auto tone = AssetCast<AudioClip>((*ogg)(bytes, AssetLoadContext{"Sound/Tone", "Tone", ".ogg", {}}));
    ASSERT_TRUE(tone);
    EXPECT_EQ(tone->frequency(), 22050);
    // One millisecond of slack is about 22 samples at 22050 Hz.
    EXPECT_NEAR(tone->length(), 0.25f, 0.001f);
}

TEST_F(AudioTest, UnreadableBytesGiveNoClipAndAnErrorLine) {
    LogCapture log;
    std::vector<uint8_t> junk{'n', 'o', 'p', 'e', 0, 1, 2, 3};
    // The same eight bytes go to both decoders, and one error line from each gives the count of 2
    // below.
    for (const char* ending : {".wav", ".ogg"}) {
        EXPECT_EQ(AudioClip::FromBytes(junk, ending, "Junk"), nullptr) << ending;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Junk.wav"));
}

TEST_F(AudioTest, HeadlessEngineRecordsInsteadOfPlaying) {
    EXPECT_STREQ(AudioSystem::Instance()->backend().name(), "recording");
    source->SetClip(AudioClip::CreateSilent("Music", 1.0f));
    source->SetLoop(true);
    source->SetVolume(0.7f);
    AudioListener::SetVolume(0.0f);
    // Stepping before Play makes the recorded time one frame instead of zero, which shows that the
    // record takes the engine's clock.
    app.Step();
    source->Play();
    ASSERT_EQ(rec.records().size(), 1u);
    const AudioRecord& r = rec.records()[0];
    EXPECT_EQ(r.clip, "Music");
    EXPECT_EQ(r.source, "Speaker");
    EXPECT_FLOAT_EQ(r.volume, 0.7f);
    // The two volumes are recorded side by side, not multiplied: a muted listener leaves the
    // source's 0.7 readable.
    EXPECT_FLOAT_EQ(r.masterVolume, 0.0f);
    EXPECT_TRUE(r.loop);
    EXPECT_FALSE(r.oneShot);
    EXPECT_NEAR(r.time, TestApp::kFrame, 1e-6);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AudioTest, ClipEndsWhenItsLengthHasPassed) {
    source->SetClip(AudioClip::CreateSilent("Hit", 0.5f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // At 60 frames a second 0.5 s is 30 frames, so after 29 the clip is at about 0.483 s and still
    // sounding; the next frame reaches its length and ends it.
    app.Step(29);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 29 * TestApp::kFrame, 1e-4);
    app.Step(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopKeepsPlayingAndWrapsItsTime) {
    source->SetClip(AudioClip::CreateSilent("Loop", 0.5f));
    source->SetLoop(true);
    source->Play();
    // 45 frames are 0.75 s: one full pass of 0.5 s, then 0.25 s into the second.
    app.Step(45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3);
}

TEST_F(AudioTest, PauseHoldsTheClockAndPlayAfterPauseContinues) {
    source->SetClip(AudioClip::CreateSilent("Music", 0.5f));
    source->Play();
    app.Step(12);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // 60 frames are twice the clip's length, so a clock that ran on during the pause could not
    // still read 0.2 s.
    app.Step(60);
    EXPECT_NEAR(source->time(), 0.2f, 1e-3);
    source->Play();  // continues, is not started again
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(rec.CountPlayed("Music"), 1);
    // 12 frames before the pause and 18 after it make the 30 that fill 0.5 s.
    app.Step(18);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapTakeScaledVolumeAndFollowVolumeChanges) {
    auto shot = AudioClip::CreateSilent("Shot", 1.0f);
    source->SetVolume(0.8f);
    source->PlayOneShot(shot, 0.5f);
    source->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(rec.Sounding().size(), 2u);
    EXPECT_FALSE(source->isPlaying()) << "one-shots are not the main clip";
    ASSERT_NE(rec.Last("Shot"), nullptr);
    EXPECT_TRUE(rec.Last("Shot")->oneShot);
    EXPECT_FLOAT_EQ(rec.Last("Shot")->volume, 0.4f);
    // The shot's own scale of 0.5 outlives the call: it gave 0.8 * 0.5 = 0.4 at first and gives
    // 0.2 * 0.5 = 0.1 now.
    source->SetVolume(0.2f);
    EXPECT_FLOAT_EQ(rec.VolumeOf("Shot"), 0.1f);
    source->Stop();
    EXPECT_TRUE(rec.Sounding().empty());
}

TEST_F(AudioTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
    source->SetClip(AudioClip::CreateSilent("Music", 5.0f));
    source->Play();
    source->SetEnabled(false);
    EXPECT_TRUE(rec.Sounding().empty());
    source->SetEnabled(true);
    source->Play();
    // A main clip and a one-shot both sound at this point, so destroying the object has to silence
    // both kinds.
    source->PlayOneShot(AudioClip::CreateSilent("Shot", 5.0f));
    GameObject::Destroy(source->gameObject());
    app.Step();
    EXPECT_TRUE(rec.Sounding().empty());
}

TEST_F(AudioTest, PlayWithoutClipAndNullOneShotDoNothing) {
    source->Play();
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(rec.records().empty());
}

}  // namespace

namespace {

// A windowed engine opens the mixer; where no device opens it falls back to recording with one warning.
TEST(AudioDeviceTest, WindowedEngineUsesTheMixerOrFallsBackWithOneWarning) {
    TempFolder dir;
    EngineConfig config;
    config.dataDir = dir.path();
    config.assetsDir = std::string(SourceDir()) + "/assets";
    config.headless = false;
    // Must exist before the engine is built, since the fallback warning counted below comes up
    // during start.
    LogCapture log;
    Engine engine(config);
    AppServices services(engine);
    AudioSystem* system = AudioSystem::Instance();
    ASSERT_NE(system, nullptr);
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::CreateSilent("Tone", 2.0f, 22050));
    // Which branch runs depends on the machine; the 2 s clip leaves ample real time for the checks
    // on a playing mixer.
    if (std::string(system->backend().name()) == "sdl_mixer") {
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        source->Pause();
        EXPECT_FALSE(source->isPlaying());
        source->Stop();
        EXPECT_FALSE(source->isPlaying());
    } else {
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("no sound device"));
        EXPECT_NE(AudioSystem::Recording(), nullptr);
    }
}

}  // namespace
