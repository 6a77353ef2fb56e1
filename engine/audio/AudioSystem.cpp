/*
 * Chooses the audio backend when the component is constructed and passes master volume, sourceless
 * sounds and frame time on to it. The constructor always leaves a backend in place, so the other
 * methods use it unchecked. The static accessors return null when no engine is running.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/Services.h"
#include "engine/Settings.h"
#include "engine/backend/headless/RecordingAudioBackend.h"
#include "engine/backend/sdl/SdlAudioBackend.h"

AudioSystem* AudioSystem::Instance() {
    if (!Engine::HasCurrent()) return nullptr;
    return Services::Get<AudioSystem>();
}

RecordingAudioBackend* AudioSystem::Recording() {
    AudioSystem* system = Instance();
    return system ? system->recording() : nullptr;
}

AudioSystem::AudioSystem() {
    // No current engine counts as headless, so no sound device is opened then.
    const bool headless = !Engine::HasCurrent() || Engine::Current().config().headless;
    if (!headless && Settings::Get("audio.backend") != "recording") {
        std::string error;
        _backend = SdlAudioBackend::Open(error);
        if (!_backend) Debug::LogWarning("Audio: no sound device (" + error + "), sounds are only recorded");
    }
    if (!_backend) {
        auto recording = std::make_unique<RecordingAudioBackend>();
        // The plain pointer is taken before ownership moves to _backend; it stays null when the
        // SDL backend is in use.
        _recording = recording.get();
        _backend = std::move(recording);
    }
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetMasterVolume(float volume) {
    _masterVolume = std::clamp(volume, 0.0f, 1.0f);
    _backend->SetMasterVolume(_masterVolume);
}

VoiceId AudioSystem::PlayClip(std::shared_ptr<AudioClip> clip, float volume, std::string source) {
    if (!clip) return 0;
    return _backend->Play(
        VoiceStart{std::move(clip), std::clamp(volume, 0.0f, 1.0f), 1.0f, false, true, std::move(source)});
}

void AudioSystem::Update() {
    _backend->Advance(Time::unscaledDeltaTime());
}
