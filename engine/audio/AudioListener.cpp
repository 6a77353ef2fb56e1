/*
 * Passes the master volume through to the AudioSystem; without one, reading gives 1 and setting
 * does nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

float AudioListener::volume() {
    AudioSystem* system = AudioSystem::Instance();
    return system ? system->masterVolume() : 1.0f;
}

void AudioListener::SetVolume(float volume) {
    if (AudioSystem* system = AudioSystem::Instance()) system->SetMasterVolume(volume);
}
