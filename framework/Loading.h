// The loading screen of a plain scene change: a tip, a picture and a
// progress bar. Made once on the long-lived object "Loading" and only shown
// and hidden afterwards.
#pragma once

#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/Object.h"

class UILabel;
class UISlider;

class Loading : public Component {
    QD_COMPONENT(Loading)
  public:
    static constexpr int kFirstTipId = 2001;
    static constexpr int kLastTipId = 2029;
    static constexpr int kPictureCount = 7;
    static constexpr float kProgressSpeed = 0.3f;  // slider units per second

    // The loading screen, made on the first ask as the program registered it
    // (app/AppServices): "Loading", kept across loads, holds the instance
    // "LoadingRoot" of "Prefab_Fx_LoadingRoot" from "Common/Fx_Loading/", which
    // carries this component. Made then, not at start-up, so that its look is the
    // content of that moment (an updated bundle's). Null, with a warning, when
    // nothing registered it.
    static Loading* Instance();
    // Makes it; the registry calls it when Find has none.
    static Loading* MakeInScene();
    // The loading screen when one was made; never creates it.
    static Loading* Find();

    void StartLoading();
    void AddStep();
    static void AddLoadingStep();
    void ChangeTip(const std::string& tip);
    void EndLoading();

    void Update() override;
    void Serialize(FieldArchive& ar) override;

    Handle<UILabel> _tip;
    Handle<UISlider> _progress;
    int _loadingStep = 2;
    int _curStep = 0;
    float _curValue = 0.0f;
    float _nextValue = 0.0f;
    int _pictureIndex = 0;  // the picture shown by the last StartLoading
};
