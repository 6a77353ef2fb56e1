/*
 * Plays music and effects through two AudioSource components that InitSoundManager adds to the
 * manager's own object. LoadSound then fills the table of fixed clips and sets _initialize, which
 * the enum effects, the click sound and the application pause check before acting. Effects asked
 * for by name are looked up in a series of folders and kept in _soundNameList. Update runs the
 * timers that end ducking and let a battle effect play again.
 */
#include "framework/SoundManager.h"

#include "data/ResManager.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "framework/UIPlaySound.h"
#include "framework/base/Log.h"
#include "framework/base/Option.h"
#include "toolkit/UIButton.h"

std::string_view SoundManager::Name(Sound sound) {
    switch (sound) {
        case Sound::None:
            return "None";
        case Sound::BackgroundSound:
            return "BackgroundSound";
        case Sound::Result:
            return "Result";
        case Sound::BigBlock_1:
            return "BigBlock_1";
        case Sound::BigBlock_2:
            return "BigBlock_2";
        case Sound::BigBlock_3:
            return "BigBlock_3";
        case Sound::BigBlock_4:
            return "BigBlock_4";
        case Sound::BigBlock_5:
            return "BigBlock_5";
        case Sound::Max:
            return "Max";
    }
    // Reached for a number cast to Sound that matches no enumerator.
    return "";
}

SoundManager* SoundManager::Instance() {
    return Services::Get<SoundManager>();
}

std::shared_ptr<AudioClip> SoundManager::FindClip(const std::string& folder, const std::string& name) {
    if (!Engine::HasCurrent()) return nullptr;
    return AssetCast<AudioClip>(ResManager::GetAudioClip(folder, name));
}

namespace {
// Instantiated templates take the effect volume for their audio sources.
[[maybe_unused]] const bool kVolumeSourceSet = [] {
    // Registered during static initialisation, before a manager can be counted on, so the inner
    // lambda looks it up at each call and answers full volume, 1.0, while there is none.
    ResManager::SetSoundEffectVolumeSource([] {
        SoundManager* m = SoundManager::Instance();
        return m ? m->GetSEVolume() : 1.0f;
    });
    return true;
}();
}  // namespace

void SoundManager::InitSoundManager() {
    // The handle checks let this run again without adding a second pair of audio sources.
    if (!_BGMPlayer) _BGMPlayer = Handle<AudioSource>(gameObject()->AddComponent<AudioSource>());
    if (!_SEPlayer) _SEPlayer = Handle<AudioSource>(gameObject()->AddComponent<AudioSource>());
    _BGMPlayer->SetLoop(true);
    _BGMVolume = Option::GetOption(Option::OptionType::BGMVolume, _BGMVolume);
    _SEVolume = Option::GetOption(Option::OptionType::SEVolume, _SEVolume);
    _BGMPlayer->SetVolume(_BGMVolume);
    _SEPlayer->SetVolume(_SEVolume);
}

void SoundManager::LoadSound() {
    _soundList.clear();
    // Casts run from 1 to 7, which leaves out None and Max; a new clip has to sit between
    // BackgroundSound and BigBlock_5 to be loaded.
    for (int i = static_cast<int>(Sound::BackgroundSound); i <= static_cast<int>(Sound::BigBlock_5); ++i) {
        const Sound sound = static_cast<Sound>(i);
        const std::string name(Name(sound));
        auto clip = FindClip("Common/", name);
        // "Common/" wins when both folders hold the clip. One found in neither is logged and left
        // out of the map, so GetSound later returns null for it and playing it does nothing.
        if (!clip) clip = FindClip("Sound/", name);
        if (clip)
            _soundList[sound] = std::move(clip);
        else
            Log::Error(Format("{0} is not exist in Resources.", name));
    }
    _buttonClickSound = FindClip("Common/", "UI_Button");
    _initialize = true;
}

std::shared_ptr<AudioClip> SoundManager::GetSound(Sound sound) const {
    auto it = _soundList.find(sound);
    return it == _soundList.end() ? nullptr : it->second;
}

void SoundManager::PlayBGM(Sound sound) {
    // Asking for the track that is already current leaves it running instead of restarting it from
    // the beginning.
    if (sound == _curLoopSound) return;
    auto clip = GetSound(sound);
    if (!clip || !_BGMPlayer) return;
    // Has to come before the assignment below, since StopSound resets _curLoopSound to None. The
    // clip was checked earlier, so a missing one leaves the present music untouched.
    StopSound();
    _curLoopSound = sound;
    _BGMPlayer->SetClip(std::move(clip));
    _BGMPlayer->SetLoop(true);
    _BGMPlayer->Play();
}

void SoundManager::StopSound() {
    if (!_BGMPlayer) return;
    // Forgetting the track lets a later PlayBGM of the same sound start it again rather than
    // return early.
    _curLoopSound = Sound::None;
    _BGMPlayer->Stop();
}

void SoundManager::PauseSound() {
    if (_BGMPlayer) _BGMPlayer->Pause();
}

void SoundManager::ResumeSound() {
    // The check keeps a channel that is already playing from being started a second time.
    if (_BGMPlayer && !_BGMPlayer->isPlaying()) _BGMPlayer->Play();
}

void SoundManager::PlaySE(Sound sound) {
    Debug::Log(Name(sound));
    // None needs no test of its own: LoadSound stores no clip for it, so GetSound returns null.
    if (!_initialize || sound == Sound::Max || !_SEPlayer) return;
    // The channel's volume is the effect volume already.
    if (auto clip = GetSound(sound)) _SEPlayer->PlayOneShot(std::move(clip));
}

void SoundManager::PlaySE(const std::string& name) {
    if (!_SEPlayer) return;
    if (auto it = _soundNameList.find(name); it != _soundNameList.end()) {
        _SEPlayer->PlayOneShot(it->second);
        return;
    }
    // The folders are tried in order and the first match wins: "Sound/SE/", "Sound/SE_BGHold/",
    // "Sound/SE_BGOff/", then "Common/". A name found in none is not remembered, so the next call
    // searches again.
    auto clip = FindClip("Sound/SE/", name);
    if (!clip) {
        clip = FindClip("Sound/SE_BGHold/", name);
        if (clip) {
            if (_BGMPlayer) _BGMPlayer->SetVolume(kDuckedVolume);
            // Holds the clip's length in seconds; Update counts it down and then restores
            // _BGMVolume.
            _SEPlayTime = clip->length();
        }
    }
    if (!clip) {
        clip = FindClip("Sound/SE_BGOff/", name);
        if (clip) PauseSound();
    }
    if (!clip) clip = FindClip("Common/", name);
    if (!clip) return;
    _soundNameList[name] = clip;
    _SEPlayer->PlayOneShot(std::move(clip));
}

void SoundManager::PlayBattleSE(const std::string& folder, const std::string& name) {
    // The same name is ignored until its previous run is over. The entry is keyed by name alone,
    // so equal names in two folders block each other.
    if (!_SEPlayer || _battleSEList.contains(name)) return;
    auto clip = FindClip(folder, name);
    if (!clip) return;
    // Read before the move below, which leaves clip empty.
    const float length = clip->length();
    _SEPlayer->PlayOneShot(std::move(clip));
    _battleSEList[name] = BattleSEData{name, length};
}

void SoundManager::PlayCheckSE() {
    if (_initialize && _SEPlayer && _buttonClickSound) _SEPlayer->PlayOneShot(_buttonClickSound);
}

void SoundManager::StopAllSE() {
    _SEPlayTime = 0.0f;
    // With the timer at 0 Update skips its own restoring step, so ducked music has to get its
    // volume back here.
    if (_BGMPlayer) _BGMPlayer->SetVolume(_BGMVolume);
    if (_initialize && _SEPlayer) _SEPlayer->Stop();
}

void SoundManager::SetBGMVolume(float volume) {
    _BGMVolume = volume;
    if (_BGMPlayer) _BGMPlayer->SetVolume(volume);
}

void SoundManager::SetSEVolume(float volume) {
    _SEVolume = volume;
    if (_SEPlayer) _SEPlayer->SetVolume(volume);
}

// The volume setters change just the members and the channels; this call hands both values to the
// options.
void SoundManager::SaveVolum() {
    Option::SetOption(Option::OptionType::BGMVolume, _BGMVolume);
    Option::SetOption(Option::OptionType::SEVolume, _SEVolume);
}

void SoundManager::UpdateButtonSound(GameObject* obj) {
    if (!obj) return;
    std::vector<UIButton*> buttons;
    obj->GetComponentsInChildren(buttons, true);
    for (UIButton* button : buttons)
        if (!button->GetComponent<UIPlaySound>()) button->gameObject()->AddComponent<UIPlaySound>();
    // Collected after the loop above, so the components just added are included. They receive a
    // copy of the current volume, and a later SetSEVolume reaches them when this method runs
    // again.
    std::vector<UIPlaySound*> sounds;
    obj->GetComponentsInChildren(sounds, true);
    for (UIPlaySound* sound : sounds) {
        sound->SetClip(_buttonClickSound);
        sound->SetVolume(_SEVolume);
    }
}

void SoundManager::Update() {
    const float dt = Time::deltaTime();
    if (_SEPlayTime > 0.0f) {
        _SEPlayTime -= dt;
        Time::KeepAwake(std::max(0.0f, _SEPlayTime));
        // Reaching exactly 0 ends the ducking too, or the music would stay quiet.
        if (_SEPlayTime <= 0.0f) {
            _SEPlayTime = 0.0f;
            if (_BGMPlayer) _BGMPlayer->SetVolume(_BGMVolume);
            ResumeSound();
        }
    }
    for (auto it = _battleSEList.begin(); it != _battleSEList.end();) {
        // A 0.5 s effect with 0.2 s frames goes 0.3, 0.1, -0.1 and is erased on the third update,
        // after which PlayBattleSE accepts the name again.
        it->second._time -= dt;
        if (it->second._time < 0.0f)
            it = _battleSEList.erase(it);
        else
            ++it;
    }
}

void SoundManager::OnApplicationPause(bool paused) {
    // With no current track, resuming would restart the channel that StopSound had stopped.
    if (!_initialize || _curLoopSound == Sound::None) return;
    if (paused)
        PauseSound();
    else
        ResumeSound();
}
