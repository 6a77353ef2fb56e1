// Plays clips on its object: one main clip (Play, with loop) and any number of
// overlapping one-shots (PlayOneShot). Volume changes reach the sounds already
// playing; Pause holds all of them, Stop ends all of them. Disabling or
// destroying the source stops it.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"

class AudioSource : public Component {
    QD_COMPONENT(AudioSource)
  public:
    AudioSource();

    const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    float volume() const { return _volume; }
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    void SetPitch(float pitch) { _pitch = pitch; }
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    // Starts the clip from its beginning; on a paused source it continues instead.
    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Pause();
    void UnPause();
    void Stop();
    // The main clip is sounding (not paused, not ended).
    bool isPlaying() const;
    bool isPaused() const { return _paused; }
    // Seconds into the main clip.
    float time() const;

    void Serialize(FieldArchive& ar) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    AudioBackend* Backend() const;
    void PruneOneShots(AudioBackend& backend);

    std::shared_ptr<AudioClip> _clip;
    AssetRef _clipRef;  // from template files; resolved into _clip when it carries an asset
    bool _loop = false;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _playOnAwake = false;
    bool _paused = false;
    VoiceId _voice = 0;
    std::vector<OneShot> _oneShots;
};
