// What plays sounds: the SDL mixer in the window, a silent recorder headless.
// A voice is one playing clip; its id reads as ended once the clip ran out or
// was stopped. Volumes here are per voice; the master volume applies on top.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class AudioClip;

using VoiceId = uint64_t;  // 0 is no voice

struct VoiceStart {
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    std::string source;  // name of the playing object, for records and logs
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // 0 when the clip cannot be played.
    virtual VoiceId Play(const VoiceStart& start) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // Started and neither ended nor stopped; a paused voice is still active.
    virtual bool IsActive(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual float Time(VoiceId voice) const = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // Once per frame with the unscaled frame time.
    virtual void Advance(float /*unscaledDt*/) {}
};
