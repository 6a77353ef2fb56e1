// Owner of the audio backend of the running engine, on its own object
// "AudioSystem" kept across scene loads and made on first use.
//
// The backend: the recording one when the engine is headless or the setting
// "audio.backend" is "recording"; otherwise the SDL mixer, falling back to
// the recording one with one warning line when no audio device opens.
// Tests read what played through recording().
#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"

class RecordingAudioBackend;

class AudioSystem : public Component {
    QD_COMPONENT(AudioSystem)
  public:
    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static AudioSystem* Instance();
    // The recording backend of the running engine, or null when sound goes to a device.
    static RecordingAudioBackend* Recording();

    AudioSystem();
    ~AudioSystem() override;

    AudioBackend& backend() { return *_backend; }
    RecordingAudioBackend* recording() { return _recording; }

    // Plays a clip once without a source (interface sounds); `source` names
    // the caller in records. 0 when it cannot play.
    VoiceId PlayClip(std::shared_ptr<AudioClip> clip, float volume, std::string source);

    float masterVolume() const { return _masterVolume; }
    void SetMasterVolume(float volume);

    void Update() override;

  private:
    std::unique_ptr<AudioBackend> _backend;
    RecordingAudioBackend* _recording = nullptr;
    float _masterVolume = 1.0f;
};
