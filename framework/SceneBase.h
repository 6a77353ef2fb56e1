// Base of the one component every playable scene carries. When created it
// finds the scene's "UI Root" and "Root", adds the touch mark, registers
// itself with the director, builds the letterbox and runs InitScene.
//
// A subclass overrides InitScene and EnterScene and brackets their bodies:
//   void InitScene() override { InitSceneStart(); ...; InitSceneEnd(); }
//   void EnterScene() override { EnterSceneStart(); ...; EnterSceneEnd(); }
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

class LetterBox;

class SceneBase : public Component {
    QD_COMPONENT(SceneBase)
  public:
    // Elapsed times up to this many milliseconds are not reported.
    static constexpr int64_t kReportThresholdMs = 3000;

    virtual void InitScene() {}
    virtual void EnterScene();
    virtual void ExitScene();
    virtual void InitSceneStart();
    virtual void InitSceneEnd() {}
    virtual void EnterSceneStart() {}
    virtual void EnterSceneEnd();
    virtual void PauseScene() {}
    virtual void ResumeScene() {}
    // True: the back key reached the scene and the quit popup may open.
    virtual bool AndroidBackButton() { return true; }
    // The back key, before the popups: closes a layer the scene draws above
    // them (a tutorial page); true when it did.
    virtual bool CloseOverlay() { return false; }

    void UpdateALLUIPlaySoundVolume(float volume);
    void UpdateLetterBox();
    LetterBox* GetLetterBox() const;
    GameObject* GetRoot() const { return _root.Get(); }

    void Awake() override;

    Handle<GameObject> _root;
    Handle<LetterBox> _letterBox;
    int64_t _loadingStartTime = 0;

  protected:
    void InitBase();
    void InitLetterBox();
    // The elapsed time since InitSceneStart, reported when above the threshold.
    void ReportTiming(const std::string& category);
};
