// The click sound of a button: plays its clip once when the object it sits
// on is clicked (not while a button there is disabled). The sound goes
// straight to the audio system, so it is not cut off when the button's
// object is closed by the click.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/audio/AudioClip.h"
#include "toolkit/TouchHandler.h"

class UIPlaySound : public Component, public TouchHandler {
    QD_COMPONENT(UIPlaySound)
  public:
    const std::shared_ptr<AudioClip>& clip() const { return _audioClip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { _audioClip = std::move(clip); }
    float volume() const { return _volume; }
    void SetVolume(float volume) { _volume = volume; }

    void Play();

    void OnClick() override;
    void Serialize(FieldArchive& ar) override;

  private:
    std::shared_ptr<AudioClip> _audioClip;
    AssetRef _clipRef;
    float _volume = 1.0f;
};
