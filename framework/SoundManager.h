// The game's two audio channels: a looping music channel and an effect
// channel on which every effect plays once. Loads the fixed Sound clips,
// keeps the music and effect volumes (persisted as options), gives buttons
// their click sound, ducks or pauses the music for some effects and pauses
// it while the application is paused. A long-lived service on its own object
// "SoundManager", reached through Instance().
//
// Clips come by folder and name through the resource manager.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

class SoundManager : public Component {
    QD_COMPONENT(SoundManager)
  public:
    // The member name is also the clip's resource name.
    enum class Sound : int {
        None = 0,
        BackgroundSound = 1,
        Result = 2,
        BigBlock_1 = 3,
        BigBlock_2 = 4,
        BigBlock_3 = 5,
        BigBlock_4 = 6,
        BigBlock_5 = 7,
        Max = 8,
    };
    static std::string_view Name(Sound sound);

    struct BattleSEData {
        std::string _soundName;
        float _time = 0.0f;  // seconds left
    };

    static constexpr float kDuckedVolume = 0.1f;

    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static SoundManager* Instance();
    // A clip by folder ("Sound/SE/") and name; null when there is none.
    static std::shared_ptr<AudioClip> FindClip(const std::string& folder, const std::string& name);

    void InitSoundManager();
    void LoadSound();
    std::shared_ptr<AudioClip> GetSound(Sound sound) const;

    void PlayBGM(Sound sound);
    void StopSound();
    void PauseSound();
    void ResumeSound();

    void PlaySE(Sound sound);
    void PlaySE(const std::string& name);
    void PlayBattleSE(const std::string& folder, const std::string& name);
    void PlayCheckSE();
    void StopAllSE();

    float GetBGMVolume() const { return _BGMVolume; }
    void SetBGMVolume(float volume);
    float GetSEVolume() const { return _SEVolume; }
    void SetSEVolume(float volume);
    void SaveVolum();

    // Every button under `obj` (inactive ones included) gets a click sound:
    // the clip "UI_Button" at the effect volume.
    void UpdateButtonSound(GameObject* obj);

    void Update() override;
    void OnApplicationPause(bool paused) override;

    static inline std::shared_ptr<AudioClip> _buttonClickSound;

    bool _initialize = false;
    std::map<Sound, std::shared_ptr<AudioClip>> _soundList;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> _soundNameList;
    Handle<AudioSource> _BGMPlayer;
    Handle<AudioSource> _SEPlayer;
    float _BGMVolume = 1.0f;
    float _SEVolume = 1.0f;
    float _SEPlayTime = 0.0f;
    Sound _curLoopSound = Sound::None;
    std::map<std::string, BattleSEData, std::less<>> _battleSEList;
};
