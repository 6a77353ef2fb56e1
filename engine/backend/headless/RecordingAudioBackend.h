// The silent audio backend: plays nothing, records every started sound and
// runs each voice's clock on the frame time, so a clip ends when its length
// has passed. Used headless, in tests, and when no audio device opens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

// One started sound.
struct AudioRecord {
    std::string clip;     // clip name
    std::string source;   // name of the playing object
    float volume = 1.0f;  // the voice's volume when it started (master not included)
    float masterVolume = 1.0f;
    bool loop = false;
    bool oneShot = false;
    double time = 0.0;  // engine time when it started
    uint64_t frame = 0;
};

// A voice that is still sounding (or paused).
struct SoundingVoice {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
    float time = 0.0f;
};

class RecordingAudioBackend : public AudioBackend {
  public:
    RecordingAudioBackend();
    const char* name() const override { return "recording"; }

    VoiceId Play(const VoiceStart& start) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsActive(VoiceId voice) const override;
    float Time(VoiceId voice) const override;
    void SetMasterVolume(float volume) override { _master = volume; }
    void Advance(float unscaledDt) override;

    const std::vector<AudioRecord>& records() const { return _records; }
    void ClearRecords() { _records.clear(); }
    int CountPlayed(std::string_view clip) const;
    // The last record of a clip, or null.
    const AudioRecord* Last(std::string_view clip) const;
    std::vector<SoundingVoice> Sounding() const;
    // The current volume of the newest active voice of a clip; -1 when none sounds.
    float VolumeOf(std::string_view clip) const;
    float masterVolume() const { return _master; }

  private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<AudioClip> clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        float time = 0.0f;
        uint64_t startFrame = 0;
        bool loop = false;
        bool paused = false;
    };
    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice);

    std::vector<Voice> _voices;  // active voices only
    std::vector<AudioRecord> _records;
    VoiceId _nextId = 1;
    float _master = 1.0f;
};
