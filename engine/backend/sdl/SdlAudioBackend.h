// SDL2_mixer backend: one mixer channel per voice, clips decoded into chunks
// on first play and kept with the clip.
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

    std::vector<Channel> _channels;
    uint64_t _nextSerial = 1;
};
