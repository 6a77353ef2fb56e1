// SDL2_mixer backend: one mixer channel per voice, clips decoded into chunks
// on first play and kept with the clip. A long clip (music) is not decoded
// whole: it streams from the clip's file bytes through the mixer's one music
// stream, and only when that stream is taken does it fall back to a chunk.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

class SdlAudioBackend : public AudioBackend {
  public:
    // Opens the audio device; null (with `error` set) when it cannot.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;

    const char* name() const override { return "sdl_mixer"; }
    VoiceId Play(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void SetMasterVolume(float volume) override;
    void Advance(float unscaledDt) override;

    // Clips at least this long stream instead of being decoded whole.
    static constexpr float kStreamSeconds = 6.0f;
    // The voice that plays through the music stream (0 when none).
    VoiceId streamVoice() const { return _stream.voice; }

  private:
    SdlAudioBackend() = default;
    struct Channel {
        VoiceId voice = 0;
        float length = 0.0f;
        bool loop = false;
        bool paused = false;
        uint64_t startTicks = 0;   // SDL ticks when it started, moved on by pauses
        uint64_t pausedTicks = 0;  // when the current pause began
    };
    int ChannelOf(VoiceId voice) const;
    bool IsStream(VoiceId voice) const { return voice != 0 && voice == _stream.voice; }
    VoiceId PlayStream(const VoiceStart& start);
    void ReleaseStream();

    std::vector<Channel> _channels;
    Channel _stream;                         // the music stream's voice
    std::shared_ptr<AudioClip> _streamClip;  // whose bytes the stream reads
    std::shared_ptr<void> _streamMusic;      // the mixer's music object
    float _streamVolume = 1.0f;
    float _master = 1.0f;
    uint64_t _nextSerial = 1;
};
