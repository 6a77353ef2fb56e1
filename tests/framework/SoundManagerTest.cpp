/*
 * Plays music and effects through a recording backend and checks what was started, what still
 * sounds and at which volume. The fixture writes silent clips of known length into a temporary
 * asset tree, builds the services and then steps frames, so the end of an effect can be placed
 * between two checks. Most cases call LoadSound first, because music, numbered effects and the
 * button click stay silent without it. The last cases cover the click sounds put on buttons and
 * the volume given to instantiated templates.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backend/headless/RecordingAudioBackend.h"
#include "framework/SoundManager.h"
#include "framework/base/Option.h"
#include "tests/support/AssetTreeApp.h"
#include "tests/support/LogCapture.h"

namespace {

using Sound = SoundManager::Sound;

class SoundManagerTest : public ::testing::Test {
  protected:
    AssetTreeApp app{HarnessServices::NotBuilt};  // built once the sounds are there

    // Stores a silent clip of the given length as a file. The clip name x doesn't matter: the
    // records show the sound under its file name.
    void Wav(const std::string& path, float seconds) {
        auto clip = AudioClip::CreateSilent("x", seconds);
        app.Write(path + ".wav", std::string(clip->bytes().begin(), clip->bytes().end()));
    }
    void SetUp() override {
        Wav("Sound/BackgroundSound", 10.0f);
        Wav("Sound/Result", 8.0f);
        for (int i = 1; i <= 5; ++i) Wav("Sound/BigBlock_" + std::to_string(i), 0.5f);
        Wav("Common/UI_Button", 0.1f);
        Wav("Sound/SE/SE_BlockTap", 0.3f);
        // The folder decides what an effect does to the music: one from SE_BGHold lowers it for
        // the length of the clip, one from SE_BGOff pauses it, and one from SE leaves it alone.
        Wav("Sound/SE_BGHold/SE_NewRecord", 2.0f);
        Wav("Sound/SE_BGOff/SE_GameOver", 1.0f);
        app.BuildServices();
    }
    SoundManager* Loaded() {
        SoundManager* m = SoundManager::Instance();
        m->LoadSound();
        return m;
    }
    RecordingAudioBackend& rec() { return *AudioSystem::Recording(); }
    // Adding a half rounds to the nearest whole frame. Without it a quotient such as 11.9999 would
    // be cut to 11 and the run would end one frame short.
    void RunSeconds(float s) { app.Step(static_cast<int>(s / AssetTreeApp::kFrame + 0.5f)); }
};

// Volumes stored by an earlier run, there before the program builds its services.
class SoundManagerStoredVolumeTest : public SoundManagerTest {
  protected:
    void SetUp() override {
        // Must come before the base SetUp, which builds the services and with them the manager
        // that reads these volumes.
        Option::SetOption(Option::OptionType::BGMVolume, 0.3f);
        Option::SetOption(Option::OptionType::SEVolume, 0.6f);
        SoundManagerTest::SetUp();
    }
};

TEST_F(SoundManagerStoredVolumeTest, TheBuiltManagerIsKeptWithTwoChannelsAndTheStoredVolumes) {
    SoundManager* m = SoundManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(SoundManager::Instance(), m);
    EXPECT_EQ(m->gameObject()->name(), "SoundManager");
    EXPECT_TRUE(m->gameObject()->keepAcrossLoads());
    std::vector<AudioSource*> sources;
    m->gameObject()->GetComponents(sources);
    EXPECT_EQ(sources.size(), 2u);
    EXPECT_TRUE(m->_BGMPlayer->loop());
    EXPECT_FLOAT_EQ(m->GetBGMVolume(), 0.3f);
    EXPECT_FLOAT_EQ(m->_BGMPlayer->volume(), 0.3f);
    EXPECT_FLOAT_EQ(m->GetSEVolume(), 0.6f);
    EXPECT_FLOAT_EQ(m->_SEPlayer->volume(), 0.6f);

    m->SetBGMVolume(0.8f);
    m->SetSEVolume(0.2f);
    // The default of -1 can't be mistaken for a stored volume. The setters change the running
    // manager only, and SaveVolum then writes both values.
    EXPECT_FLOAT_EQ(Option::GetOption(Option::OptionType::BGMVolume, -1.0f), 0.3f) << "not persisted yet";
    m->SaveVolum();
    EXPECT_FLOAT_EQ(Option::GetOption(Option::OptionType::BGMVolume, -1.0f), 0.8f);
    EXPECT_FLOAT_EQ(Option::GetOption(Option::OptionType::SEVolume, -1.0f), 0.2f);
}

TEST_F(SoundManagerTest, LoadSoundPrefersCommonAndLogsEachMissingClip) {
    // The files go after the services are built but before LoadSound, which reads them when it is
    // called.
    std::filesystem::remove(app.assetsDir() + "/Sound/Result.wav");
    std::filesystem::remove(app.assetsDir() + "/Sound/BigBlock_3.wav");
    Wav("Common/BackgroundSound", 3.0f);
    // Has to exist before Loaded runs, or the lines about missing clips would be written with
    // nobody listening.
    LogCapture log;
    SoundManager* m = Loaded();
    EXPECT_TRUE(m->_initialize);
    // The fixture offers seven listed clips: the background, the result and five blocks. Two were
    // removed, and the extra background in Common replaces its namesake instead of adding an
    // entry, which leaves five.
    EXPECT_EQ(m->_soundList.size(), 5u);
    EXPECT_TRUE(log.Contains("Result is not exist in Resources."));
    EXPECT_TRUE(log.Contains("BigBlock_3 is not exist in Resources."));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    ASSERT_TRUE(m->GetSound(Sound::BackgroundSound));
    EXPECT_FLOAT_EQ(m->GetSound(Sound::BackgroundSound)->length(), 3.0f) << "Common/ first";
    EXPECT_EQ(m->GetSound(Sound::Result), nullptr);
    m->PlaySE(Sound::BigBlock_3);
    m->PlayBGM(Sound::Result);
    EXPECT_TRUE(rec().records().empty()) << "missing clips are silently not played";
}

TEST_F(SoundManagerTest, MusicDoesNotRestartAndSwitchesAtOnce) {
    SoundManager* m = Loaded();
    m->PlayBGM(Sound::BackgroundSound);
    RunSeconds(1.0f);
    m->PlayBGM(Sound::BackgroundSound);
    EXPECT_EQ(rec().CountPlayed("BackgroundSound"), 1);
    // The position shows that the second request was ignored: a restart would have put it back to
    // 0.
    EXPECT_NEAR(m->_BGMPlayer->time(), 1.0f, 0.02f);
    ASSERT_NE(rec().Last("BackgroundSound"), nullptr);
    EXPECT_TRUE(rec().Last("BackgroundSound")->loop);

    m->PlayBGM(Sound::Result);
    EXPECT_EQ(m->_curLoopSound, Sound::Result);
    // Taken without a frame in between, so the old music must end in the same call that starts the
    // new one, with no overlap.
    const auto sounding = rec().Sounding();
    ASSERT_EQ(sounding.size(), 1u);
    EXPECT_EQ(sounding[0].clip, "Result");
    EXPECT_TRUE(sounding[0].loop);

    m->StopSound();
    EXPECT_EQ(m->_curLoopSound, Sound::None);
    EXPECT_TRUE(rec().Sounding().empty());
}

TEST_F(SoundManagerTest, HoldEffectDucksTheMusicForItsLengthOnItsFirstPlayOnly) {
    SoundManager* m = Loaded();
    m->SetBGMVolume(0.9f);
    m->PlayBGM(Sound::BackgroundSound);
    m->PlaySE("SE_NewRecord");
    EXPECT_FLOAT_EQ(m->_BGMPlayer->volume(), SoundManager::kDuckedVolume);
    EXPECT_FLOAT_EQ(rec().VolumeOf("BackgroundSound"), SoundManager::kDuckedVolume);
    // The effect lasts 2 seconds, so the music is still lowered at 1.9 s and has its own volume
    // back at 2.1 s.
    RunSeconds(1.9f);
    EXPECT_FLOAT_EQ(m->_BGMPlayer->volume(), SoundManager::kDuckedVolume);
    RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(m->_BGMPlayer->volume(), 0.9f);
    EXPECT_FLOAT_EQ(m->_SEPlayTime, 0.0f);

    m->PlaySE("SE_NewRecord");  // from the cache now
    EXPECT_EQ(rec().CountPlayed("SE_NewRecord"), 2);
    EXPECT_FLOAT_EQ(m->_BGMPlayer->volume(), 0.9f);
}

TEST_F(SoundManagerTest, OffEffectPausesTheMusicUntilSomeoneResumesIt) {
    SoundManager* m = Loaded();
    m->PlayBGM(Sound::BackgroundSound);
    m->PlaySE("SE_GameOver");
    EXPECT_FALSE(m->_BGMPlayer->isPlaying());
    // Three seconds are well past the one-second effect, so the silence is lasting and not just
    // the effect still running.
    RunSeconds(3.0f);
    EXPECT_FALSE(m->_BGMPlayer->isPlaying()) << "the effect ending does not resume the music";
    m->PlaySE("SE_NewRecord");
    RunSeconds(2.1f);
    EXPECT_TRUE(m->_BGMPlayer->isPlaying()) << "the end of a ducking effect does";
    EXPECT_EQ(rec().CountPlayed("BackgroundSound"), 1) << "it continues, it does not start again";
}

TEST_F(SoundManagerTest, EffectsByNameSearchTheFoldersAndSkipUnknownNames) {
    Wav("Common/SE_Shared", 0.2f);
    SoundManager* m = Loaded();
    m->PlaySE("SE_BlockTap");
    m->PlaySE("SE_Shared");
    m->PlaySE("SE_Nowhere");
    EXPECT_EQ(rec().CountPlayed("SE_BlockTap"), 1);
    EXPECT_EQ(rec().CountPlayed("SE_Shared"), 1);
    // Only names that were found are remembered; a failed search leaves no entry behind.
    EXPECT_EQ(m->_soundNameList.size(), 2u);
    EXPECT_FALSE(m->_soundNameList.contains("SE_Nowhere"));
    const AudioRecord* r = rec().Last("SE_BlockTap");
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->oneShot);
    EXPECT_EQ(r->source, "SoundManager");
}

TEST_F(SoundManagerTest, EffectsPlayAtTheEffectVolumeAndOverlap) {
    SoundManager* m = Loaded();
    m->SetSEVolume(0.5f);
    LogCapture log;
    m->PlaySE(Sound::BigBlock_2);
    m->PlaySE(Sound::BigBlock_2);
    // Max marks the end of the enum and has no clip, so it must add nothing: just the two block
    // sounds are counted as sounding below.
    m->PlaySE(Sound::Max);
    EXPECT_TRUE(log.Contains("BigBlock_2"));
    EXPECT_EQ(rec().CountPlayed("BigBlock_2"), 2);
    EXPECT_EQ(rec().Sounding().size(), 2u);
    EXPECT_FLOAT_EQ(rec().Last("BigBlock_2")->volume, 0.5f);
    m->PlayCheckSE();
    EXPECT_EQ(rec().CountPlayed("UI_Button"), 1);
    EXPECT_FLOAT_EQ(rec().Last("UI_Button")->volume, 0.5f);

    m->PlaySE("SE_NewRecord");
    // Stops the ducking effect long before its 2 seconds are up, so the music's volume has to be
    // restored here and not by the timer running out.
    m->StopAllSE();
    EXPECT_FLOAT_EQ(m->_SEPlayTime, 0.0f);
    EXPECT_FLOAT_EQ(m->_BGMPlayer->volume(), m->GetBGMVolume());
    EXPECT_TRUE(rec().Sounding().empty());
}

TEST_F(SoundManagerTest, BattleEffectDoesNotOverlapItself) {
    SoundManager* m = Loaded();
    m->PlayBattleSE("Sound/SE/", "SE_BlockTap");
    // The clip lasts 0.3 s. At 0.2 s the same name is refused; at 0.35 s its entry has left the
    // list and the name plays again. The unknown name in between gets no entry, so it blocks
    // nothing.
    RunSeconds(0.2f);
    m->PlayBattleSE("Sound/SE/", "SE_BlockTap");
    EXPECT_EQ(rec().CountPlayed("SE_BlockTap"), 1);
    m->PlayBattleSE("Sound/SE/", "SE_Nowhere");
    EXPECT_EQ(m->_battleSEList.size(), 1u);
    RunSeconds(0.15f);
    EXPECT_TRUE(m->_battleSEList.empty());
    m->PlayBattleSE("Sound/SE/", "SE_BlockTap");
    EXPECT_EQ(rec().CountPlayed("SE_BlockTap"), 2);
}

TEST_F(SoundManagerTest, NothingPlaysBeforeLoadSound) {
    SoundManager* m = SoundManager::Instance();
    m->PlaySE(Sound::BigBlock_1);
    m->PlayCheckSE();
    m->PlayBGM(Sound::BackgroundSound);
    EXPECT_TRUE(rec().records().empty());
    // The refused music must not be noted as the current one either, or a later pause and resume
    // would act on music that never started.
    EXPECT_EQ(m->_curLoopSound, Sound::None);
}

TEST_F(SoundManagerTest, ApplicationPauseHoldsTheMusicOnlyWhenOneIsSelected) {
    SoundManager* m = Loaded();
    m->PlayCheckSE();
    app.engine().SetPaused(true);
    EXPECT_FALSE(m->_BGMPlayer->isPaused());
    // With no music selected the pause leaves the click sounding, and the resume has nothing to
    // start, so the single record stays the only one.
    EXPECT_EQ(rec().Sounding().size(), 1u);
    app.engine().SetPaused(false);
    EXPECT_EQ(rec().records().size(), 1u) << "no music was started by the resume";

    m->PlayBGM(Sound::BackgroundSound);
    app.engine().SetPaused(true);
    EXPECT_FALSE(m->_BGMPlayer->isPlaying());
    app.engine().SetPaused(false);
    EXPECT_TRUE(m->_BGMPlayer->isPlaying());
    EXPECT_EQ(rec().CountPlayed("BackgroundSound"), 1);
}

}  // namespace

#include "framework/UIPlaySound.h"
#include "toolkit/UIButton.h"

namespace {

TEST_F(SoundManagerTest, ButtonsUnderAnObjectGetTheClickSoundAtTheEffectVolume) {
    SoundManager* m = Loaded();
    m->SetSEVolume(0.4f);
    GameObject* popup = GameObject::Create("Popup");
    GameObject* ok = GameObject::Create("Ok", popup);
    ok->AddComponent<UIButton>();
    GameObject* hidden = GameObject::Create("Hidden", popup);
    hidden->SetActive(false);
    GameObject* back = GameObject::Create("Back", hidden);
    back->AddComponent<UIButton>();
    GameObject* chime = GameObject::Create("Chime", popup);
    // Carries a sound component but no button. It must receive the click clip and the volume in
    // the component it has, not a second one.
    auto* own = chime->AddComponent<UIPlaySound>();
    GameObject* outside = GameObject::Create("Outside");
    outside->AddComponent<UIButton>();

    m->UpdateButtonSound(popup);
    m->UpdateButtonSound(popup);  // no second component
    for (GameObject* o : {ok, back, chime}) {
        std::vector<UIPlaySound*> sounds;
        o->GetComponents(sounds);
        ASSERT_EQ(sounds.size(), 1u) << o->name();
        EXPECT_EQ(sounds[0]->clip(), SoundManager::_buttonClickSound) << o->name();
        EXPECT_FLOAT_EQ(sounds[0]->volume(), 0.4f) << o->name();
    }
    EXPECT_EQ(own->clip()->name(), "UI_Button");
    EXPECT_EQ(outside->GetComponent<UIPlaySound>(), nullptr);

    ok->GetComponent<UIPlaySound>()->OnClick();
    ASSERT_EQ(rec().CountPlayed("UI_Button"), 1);
    EXPECT_EQ(rec().Last("UI_Button")->source, "Ok");
    EXPECT_FLOAT_EQ(rec().Last("UI_Button")->volume, 0.4f);
    GameObject::Destroy(ok);
    app.Step();
    // The sound was started by the button's own object, which is gone after the step, yet the clip
    // of 0.1 s is still being played.
    EXPECT_EQ(rec().Sounding().size(), 1u) << "the click outlives the closed button";

    ok = GameObject::Create("Ok2", popup);
    ok->AddComponent<UIButton>()->SetEnabled(false);
    m->UpdateButtonSound(popup);
    ok->GetComponent<UIPlaySound>()->OnClick();
    EXPECT_EQ(rec().CountPlayed("UI_Button"), 1) << "a disabled button makes no sound";
}

}  // namespace

#include "data/ResManager.h"
#include "engine/assets/TemplateAsset.h"

namespace {

TEST_F(SoundManagerTest, InstantiatedTemplatesTakeTheEffectVolume) {
    SoundManager::Instance()->SetSEVolume(0.3f);
    app.Write(
        "InGame/Fx/Prefab_Pop.prefab.xml",
        R"(<Object name="Pop"><Object name="Voice"><Component type="AudioSource" _volume="1"/></Object></Object>)");
    // The template asks for volume 1 on a nested object; creating the instance overrides that with
    // the effect volume, at whatever depth the source sits.
    GameObject* pop = ResManager::GetObject_Inst("InGame/Fx/", "Prefab_Pop");
    ASSERT_NE(pop, nullptr);
    EXPECT_FLOAT_EQ(pop->GetComponentInChildren<AudioSource>()->volume(), 0.3f);
}

}  // namespace
