/*
 * Forwards the two sound requests to SoundManager, chosen at compile time by whether its header
 * can be found, so that a build without that header still compiles and its callers need no change.
 */
#include "game/GameSound.h"

#include "engine/Debug.h"

#if __has_include("framework/SoundManager.h")
#include "framework/SoundManager.h"
#define QD_HAS_SOUND_MANAGER 1
#endif

void GameSound::LoadSound() {
#ifdef QD_HAS_SOUND_MANAGER
    if (SoundManager* sm = SoundManager::Instance()) sm->LoadSound();
#else
    static bool logged = false;
    if (!logged) Debug::Log("GameSound: no sound manager in this build; game sounds are not loaded");
    logged = true;
#endif
}

void GameSound::PlayBackgroundMusic() {
#ifdef QD_HAS_SOUND_MANAGER
    if (SoundManager* sm = SoundManager::Instance()) sm->PlayBGM(SoundManager::Sound::BackgroundSound);
#endif
}
