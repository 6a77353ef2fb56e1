/*
 * Fills a slider and its label through a list of value ranges, one after another. StartIncrease
 * points _index at the first range, Update moves through each in _duration seconds of game time,
 * and Finish calls the callback after the last. An _index of -1 means idle. Without a slider
 * Update does nothing, so a list that was started does not advance or report its end.
 */
#include "game/IncreaseGauge.h"

#include <algorithm>

#include "data/ResManager.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/assets/TemplateAsset.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISlider.h"

QD_REGISTER_COMPONENT(IncreaseGauge)

IncreaseGauge* IncreaseGauge::Add(GameObject* target) {
    if (!target) return nullptr;
    if (auto* existing = target->GetComponent<IncreaseGauge>()) return existing;
    return target->AddComponent<IncreaseGauge>();
}

void IncreaseGauge::Awake() {
    _slider = Handle<UISlider>(GetComponent<UISlider>());
}

void IncreaseGauge::SetLabel(UILabel* label) {
    _label = Handle<UILabel>(label);
}

void IncreaseGauge::SetPrefab(GameObject* root, std::shared_ptr<TemplateAsset> prefab) {
    _effectRoot = Handle<GameObject>(root);
    _effectPrefab = std::move(prefab);
}

void IncreaseGauge::StartIncrease() {
    _lerpTime = 0.0f;
    if (_increaseList.empty()) {
        _index = -1;
        // With nothing to animate, the callback runs at once, inside this call.
        if (_gaugeCallback) _gaugeCallback();
        return;
    }
    _index = 0;
}

void IncreaseGauge::Show(const IncreaseGaugeData& data, float t) {
    // With start 20, end 80 and t 0.5, v is 50; against a maximum of 100 the bar stands at half.
    // Clamping t keeps a late frame from going past the end, and a maximum of 0 gives an empty
    // bar, not a division by zero.
    const float v = static_cast<float>(data._start) + (data._end - data._start) * std::clamp(t, 0.0f, 1.0f);
    if (UISlider* bar = _slider.Get())
        bar->SetValue(data._max > 0 ? std::clamp(v / static_cast<float>(data._max), 0.0f, 1.0f) : 0.0f);
    if (UILabel* label = _label.Get())
        label->SetText(Format("{0:N0}/{1:N0}", static_cast<int>(v), data._end));
}

void IncreaseGauge::Update() {
    if (!_slider || _index < 0) return;
    if (_index >= static_cast<int>(_increaseList.size())) {
        Finish();
        return;
    }
    const IncreaseGaugeData data = _increaseList[_index];
    Time::KeepAwake();
    // A duration of 0 is replaced by a tiny one, so the range completes in practically one frame.
    _lerpTime += Time::deltaTime() / (_duration > 0.0f ? _duration : 1e-6f);
    Show(data, _lerpTime);
    if (_lerpTime < 1.0f) return;
    _lerpTime = 0.0f;
    // Only a range that ends at its maximum earns the effect: 80 to 100 of 100 does, 0 to 30 of
    // 100 does not.
    if (data._end == data._max) PlayFullEffect();
    if (++_index >= static_cast<int>(_increaseList.size())) Finish();
}

void IncreaseGauge::Finish() {
    // Set to idle before the callback, so a callback that calls StartIncrease again keeps its new
    // index.
    _index = -1;
    if (_gaugeCallback) _gaugeCallback();
}

void IncreaseGauge::PlayFullEffect() {
    GameObject* root = _effectRoot.Get();
    if (!root || !_effectPrefab) return;
    GameObject* fx = ResManager::Instantiate(_effectPrefab, root);
    if (!fx) return;
    auto* animation = fx->GetComponent<Animation>();
    if (!animation) animation = fx->AddComponent<Animation>();
    if (!animation->GetState(kFxClip)) {
        auto clip = AssetCast<AnimationClip>(ResManager::GetAnimationClip(kFxClipFolder, kFxClip));
        if (!clip) {
            Debug::LogWarning("IncreaseGauge: no clip " + std::string(kFxClipFolder) + kFxClip);
            return;
        }
        animation->AddClip(clip, kFxClip);
    }
    animation->Play(kFxClip);
}
