// Animates a progress bar through one or more runs (IncreaseGaugeData), each
// over `_duration` seconds, with an optional "{value}/{end}" label and an
// effect whenever a run ends with the bar full; the callback follows the last run.
//
//   IncreaseGauge* g = IncreaseGauge::Add(barObject);
//   g->SetLabel(label);
//   g->AddData({0, 100, 100});
//   g->SetCallback([] { ... });
//   g->StartIncrease();
//
// The bar is the slider on the same object; without one the gauge does nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "game/IncreaseGaugeData.h"

class TemplateAsset;
class UILabel;
class UISlider;

class IncreaseGauge : public Component {
    QD_COMPONENT(IncreaseGauge)
  public:
    using GaugeDelegate = std::function<void()>;
    static constexpr const char* kFxClip = "FxDestroy";
    static constexpr const char* kFxClipFolder = "Common/Animation/";

    // The gauge on `target`, added when missing.
    static IncreaseGauge* Add(GameObject* target);

    void Clear() { _increaseList.clear(); }
    void SetDuration(float duration) { _duration = duration; }
    void SetLabel(UILabel* label);
    void SetPrefab(GameObject* root, std::shared_ptr<TemplateAsset> prefab);
    void SetCallback(GaugeDelegate gaugeCallback) { _gaugeCallback = std::move(gaugeCallback); }
    void AddData(const IncreaseGaugeData& data) { _increaseList.push_back(data); }
    void StartIncrease();

    void Awake() override;
    void Update() override;

    GaugeDelegate _gaugeCallback;
    Handle<UISlider> _slider;
    Handle<UILabel> _label;
    int _index = -1;
    std::vector<IncreaseGaugeData> _increaseList;
    float _lerpTime = 0.0f;
    float _duration = 1.0f;
    Handle<GameObject> _effectRoot;
    std::shared_ptr<TemplateAsset> _effectPrefab;

  private:
    void Show(const IncreaseGaugeData& data, float t);
    void PlayFullEffect();
    void Finish();
};
