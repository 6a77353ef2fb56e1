/*
 * Plays a clip through the audio system when the owning object is clicked. OnClick filters out
 * clicks on an inactive component or a disabled button and then calls Play, which applies its own
 * checks on clip and volume. Serialize keeps the clip pointer and its folder-and-name reference in
 * step.
 */
#include "framework/UIPlaySound.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "toolkit/UIButton.h"

QD_REGISTER_COMPONENT(UIPlaySound)

void UIPlaySound::Play() {
    if (!_audioClip || _volume <= 0.0f) return;
    if (AudioSystem* audio = AudioSystem::Instance())
        audio->PlayClip(_audioClip, _volume, gameObject()->name());
}

void UIPlaySound::OnClick() {
    if (!isActiveAndEnabled()) return;
    if (UIButton* button = GetComponent<UIButton>(); button && !button->isEnabled()) return;
    Play();
}

void UIPlaySound::Serialize(FieldArchive& ar) {
    // The reference is rebuilt only when SetClip changed the clip since the last pass. The folder
    // keeps its final slash: "a/b/click" gives "a/b/", and a path without a slash gives an empty
    // folder.
    if (_audioClip && _clipRef.asset != _audioClip) {
        const std::string& path = _audioClip->path();
        const size_t slash = path.rfind('/');
        _clipRef.folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
        _clipRef.name = _audioClip->name();
        _clipRef.asset = _audioClip;
    }
    ar.Field("_audioClip", _clipRef);
    ar.Field("_volume", _volume);
    // A reference that yields no AudioClip leaves the current clip in place.
    if (auto clip = _clipRef.As<AudioClip>()) _audioClip = std::move(clip);
}
