// The mixer backend on SDL's dummy audio device: music streams from the clip's
// bytes instead of being decoded whole, and lets go of the clip when stopped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/backend/sdl/SdlAudioBackend.h"
#include "tests/support/TempFolder.h"

namespace {

VoiceStart Start(std::shared_ptr<AudioClip> clip, float volume, bool loop) {
    VoiceStart s;
    s.clip = std::move(clip);
    s.volume = volume;
    s.loop = loop;
    return s;
}

class SdlAudioBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        backend = SdlAudioBackend::Open(error);
        if (!backend) GTEST_SKIP() << "no audio device: " << error;
    }
    std::unique_ptr<SdlAudioBackend> backend;
    std::shared_ptr<AudioClip> music = AudioClip::CreateSilent("Music", 8.0f, 8000);
    std::shared_ptr<AudioClip> music2 = AudioClip::CreateSilent("Music2", 7.0f, 8000);
    std::shared_ptr<AudioClip> effect = AudioClip::CreateSilent("Effect", 0.5f, 8000);
};

TEST_F(SdlAudioBackendTest, LongClipStreamsAndShortOneIsDecoded) {
    const VoiceId m = backend->Play(Start(music, 0.5f, true));
    const VoiceId e = backend->Play(Start(effect, 1.0f, false));
    ASSERT_NE(m, 0u);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(backend->streamVoice(), m);
    EXPECT_FALSE(music->backendData()) << "music was decoded whole";
    EXPECT_TRUE(effect->backendData());
    EXPECT_TRUE(backend->IsActive(m));
    EXPECT_TRUE(backend->IsActive(e));

    // Pause holds the stream's time; it stays active.
    backend->SetPaused(m, true);
    const float held = backend->Time(m);
    SDL_Delay(30);
    EXPECT_FLOAT_EQ(backend->Time(m), held);
    EXPECT_TRUE(backend->IsActive(m));
    backend->SetPaused(m, false);
    backend->SetVolume(m, 0.25f);
    backend->SetMasterVolume(0.5f);

    // Stopping the effect leaves the stream alone, and the other way round.
    backend->Stop(e);
    EXPECT_FALSE(backend->IsActive(e));
    EXPECT_TRUE(backend->IsActive(m));
    backend->Stop(m);
    EXPECT_FALSE(backend->IsActive(m));
    EXPECT_EQ(backend->streamVoice(), 0u);
    EXPECT_EQ(music.use_count(), 1) << "the stopped stream still holds its clip";
}

TEST_F(SdlAudioBackendTest, SecondLongClipWhileStreamingIsDecodedAndBothPlay) {
    const VoiceId first = backend->Play(Start(music, 1.0f, true));
    const VoiceId second = backend->Play(Start(music2, 1.0f, true));
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_EQ(backend->streamVoice(), first);
    EXPECT_TRUE(music2->backendData());
    EXPECT_TRUE(backend->IsActive(first));
    EXPECT_TRUE(backend->IsActive(second));

    // Once the stream is free again, the next long clip takes it.
    backend->Stop(first);
    const VoiceId third = backend->Play(Start(music, 1.0f, false));
    EXPECT_EQ(backend->streamVoice(), third);
    EXPECT_NE(third, first);
    EXPECT_FALSE(backend->IsActive(first)) << "an old voice id must not name the new stream";
    EXPECT_TRUE(backend->IsActive(second));
}

TEST_F(SdlAudioBackendTest, ClipsReadFromTheirFilesStreamAndDecode) {
    // Clips that hold no bytes: what they play is read from their files.
    TempFolder dir;
    auto fromFile = [&](const std::shared_ptr<AudioClip>& clip, const std::string& name) {
        const std::string path = dir.path() + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(clip->bytes().data()),
                   std::streamsize(clip->bytes().size()));
        clip->ReadFromFile(path);
        return clip;
    };
    auto first = fromFile(AudioClip::CreateSilent("First", 8.0f, 8000), "first.wav");
    auto second = fromFile(AudioClip::CreateSilent("Second", 7.0f, 8000), "second.wav");
    ASSERT_TRUE(first->bytes().empty());
    const VoiceId streamed = backend->Play(Start(first, 1.0f, true));
    ASSERT_NE(streamed, 0u);
    EXPECT_EQ(backend->streamVoice(), streamed);
    // The stream is busy: the second is decoded whole, from its file.
    const VoiceId decoded = backend->Play(Start(second, 1.0f, false));
    ASSERT_NE(decoded, 0u);
    EXPECT_TRUE(second->backendData());
    EXPECT_TRUE(backend->IsActive(streamed));
    EXPECT_TRUE(backend->IsActive(decoded));
    // A file gone is a clip that does not play, not a crash.
    auto gone = fromFile(AudioClip::CreateSilent("Gone", 0.5f, 8000), "gone.wav");
    std::remove((dir.path() + "/gone.wav").c_str());
    EXPECT_EQ(backend->Play(Start(gone, 1.0f, false)), 0u);
}

}  // namespace
