/*
 * Drives one main voice and a list of one-shot voices through the audio backend, which is looked
 * up again for each operation. The source keeps only voice ids and its own settings, so whether a
 * sound still runs is asked of the backend. Without an audio system, the playing calls do nothing,
 * while volume and pause state are still stored. Play, Pause and Stop share the _paused flag,
 * which decides whether Play resumes or restarts.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"

QD_REGISTER_COMPONENT(AudioSource)

AudioSource::AudioSource() {
    _oneShots.reserve(8);
}

AudioBackend* AudioSource::Backend() const {
    AudioSystem* system = AudioSystem::Instance();
    return system ? &system->backend() : nullptr;
}

// Runs only when a new one-shot starts, so the list may hold ended voices until then.
void AudioSource::PruneOneShots(AudioBackend& backend) {
    std::erase_if(_oneShots, [&backend](const OneShot& s) { return !backend.IsActive(s.voice); });
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (_voice) backend->SetVolume(_voice, _volume);
    // Each one-shot keeps its own scale, so a source volume of 0.5 and a scale of 0.4 give 0.2,
    // the same product PlayOneShot started from.
    for (const OneShot& s : _oneShots) backend->SetVolume(s.voice, _volume * s.scale);
}

void AudioSource::Play() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    // Resuming needs a main voice that is still active; if it is gone, the clip starts afresh
    // below.
    if (_paused && _voice && backend->IsActive(_voice)) {
        UnPause();
        return;
    }
    // The old voice is stopped before the clip is checked, so Play on a source whose clip was
    // cleared still silences it.
    if (_voice) backend->Stop(_voice);
    _voice = 0;
    _paused = false;
    if (!_clip) return;
    _voice = backend->Play(VoiceStart{_clip, _volume, _pitch, _loop, false, gameObject()->name()});
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    AudioBackend* backend = Backend();
    if (!backend) return;
    PruneOneShots(*backend);
    VoiceId voice = backend->Play(
        VoiceStart{std::move(clip), _volume * volumeScale, _pitch, false, true, gameObject()->name()});
    // Voice 0 means the backend could not play the clip, so there is nothing to track.
    if (voice) _oneShots.push_back(OneShot{voice, volumeScale});
}

void AudioSource::Pause() {
    AudioBackend* backend = Backend();
    if (!backend) return;
    _paused = true;
    if (_voice) backend->SetPaused(_voice, true);
    for (const OneShot& s : _oneShots) backend->SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
    if (!_paused) return;
    _paused = false;
    AudioBackend* backend = Backend();
    if (!backend) return;
    if (_voice) backend->SetPaused(_voice, false);
    for (const OneShot& s : _oneShots) backend->SetPaused(s.voice, false);
}

void AudioSource::Stop() {
    _paused = false;
    // Makes repeated calls cheap: a Stop from OnDestroy after one from OnDisable ends here, before
    // the backend is looked up.
    if (!_voice && _oneShots.empty()) return;
    AudioBackend* backend = Backend();
    if (backend) {
        if (_voice) backend->Stop(_voice);
        for (const OneShot& s : _oneShots) backend->Stop(s.voice);
    }
    _voice = 0;
    _oneShots.clear();
}

bool AudioSource::isPlaying() const {
    if (_paused || !_voice) return false;
    AudioBackend* backend = Backend();
    return backend && backend->IsActive(_voice);
}

float AudioSource::time() const {
    AudioBackend* backend = Backend();
    return backend && _voice ? backend->Time(_voice) : 0.0f;
}

void AudioSource::Serialize(FieldArchive& ar) {
    _clipRef.Refer(_clip);  // a clip given in code is written (and cloned) by its resource path
    ar.Field("_clip", _clipRef);
    ar.Field("_loop", _loop);
    ar.Field("_volume", _volume);
    ar.Field("_pitch", _pitch);
    ar.Field("_playOnAwake", _playOnAwake);
    // When the reference yields no audio clip, the current _clip stays.
    if (auto clip = _clipRef.As<AudioClip>()) _clip = std::move(clip);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}
