/*
 * Keeps one loading screen on an object that survives scene changes and switches it on and off
 * around a load. StartLoading finds the widgets, resets the progress, picks a tip and a picture
 * and shows the root; AddStep reports progress, Update moves the bar and EndLoading hides the
 * screen. The bar is only an estimate: it creeps towards _nextValue at a fixed speed and waits
 * there until the next step is reported.
 */
#include "framework/Loading.h"

#include <algorithm>

#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Services.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/Texture.h"
#include "framework/base/Log.h"
#include "framework/base/Option.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISlider.h"
#include "toolkit/UITexture.h"

namespace {
constexpr const char* kObjectName = "Loading";
constexpr const char* kRootName = "LoadingRoot";
}  // namespace

Loading* Loading::Find() {
    GameObject* holder = GameObject::FindRoot(kObjectName);
    // A scene may have its own root object of this name; only one kept across loads counts.
    if (!holder || !holder->keepAcrossLoads()) return nullptr;
    GameObject* root = holder->Find(kRootName);
    return root ? root->GetComponent<Loading>() : nullptr;
}

Loading* Loading::Instance() {
    return Services::Get<Loading>();
}

Loading* Loading::MakeInScene() {
    GameObject* holder = GameObject::Create(kObjectName);
    holder->DontDestroyOnLoad();
    GameObject* root = ResManager::GetObject_Inst("Common/Fx_Loading/", "Prefab_Fx_LoadingRoot", holder);
    // Without the template a bare object still carries the component; StartLoading copes with the
    // absent tip, bar and picture.
    if (!root) root = GameObject::Create(kRootName, holder);
    root->SetName(kRootName);
    Loading* loading = root->GetComponent<Loading>();
    if (!loading) loading = root->AddComponent<Loading>();
    root->SetActive(false);
    return loading;
}

void Loading::AddLoadingStep() {
    // Goes through Find, not Instance, so reporting a step does not create the screen.
    if (Loading* l = Find()) l->AddStep();
}

void Loading::StartLoading() {
    GameObject* root = gameObject();
    GameObject* tipObject = root->Find("Tip");
    GameObject* progressObject = root->Find("Progress");
    _tip = Handle<UILabel>(tipObject ? tipObject->GetComponent<UILabel>() : nullptr);
    _progress = Handle<UISlider>(progressObject ? progressObject->GetComponent<UISlider>() : nullptr);
    if (UISlider* slider = _progress.Get()) slider->SetValue(0.0f);
    _curStep = 0;
    _curValue = 0.0f;
    _nextValue = 1.0f / static_cast<float>(_loadingStep);

    // The tables carry no tip texts in this game: the template's own tip stays then.
    const std::string tip = TableManager::String(Random::Range(kFirstTipId, kLastTipId + 1));
    if (!tip.empty()) ChangeTip(tip);

    // A Boys option of 1 pins picture 1; otherwise the + 1 brings kPictureCount itself into the
    // draw.
    _pictureIndex =
        Option::GetOption(Option::OptionType::Boys, 0) == 1 ? 1 : Random::Range(1, kPictureCount + 1);
    const std::string pictureName = Format("l-{0:00}", _pictureIndex);
    if (GameObject* image = root->Find("Image")) {
        auto texture = AssetCast<Texture>(ResManager::GetTexture2D("LoadingImg/", pictureName));
        if (UITexture* widget = image->GetComponent<UITexture>(); widget && texture)
            widget->SetMainTexture(texture);
    }
    root->SetActive(true);
}

void Loading::Update() {
    UISlider* slider = _progress.Get();
    if (!slider) return;
    if (_curValue < _nextValue) Time::KeepAwake();
    // At 0.3 per second the way from 0 to 0.5 takes about 1.7 seconds; the minimum stops the bar
    // there.
    _curValue = std::min(_curValue + Time::deltaTime() * kProgressSpeed, _nextValue);
    slider->SetValue(_curValue);
}

// Jumps to the old target, then sets the next. With 2 steps the bar starts at 0 aiming for 0.5;
// the first call puts it at 0.5 aiming for 1, the second at 1. Further calls keep it full.
void Loading::AddStep() {
    if (_curStep < _loadingStep) {
        _curValue = _nextValue;
        _nextValue = std::min(static_cast<float>(_curStep + 2) / static_cast<float>(_loadingStep), 1.0f);
        _curStep += 1;
    } else {
        _curValue = _nextValue = 1.0f;
    }
}

void Loading::ChangeTip(const std::string& tip) {
    if (UILabel* label = _tip.Get()) label->SetText(tip);
}

void Loading::EndLoading() {
    gameObject()->SetActive(false);
}

void Loading::Serialize(FieldArchive& ar) {
    ar.Field("_loadingStep", _loadingStep);
}

QD_REGISTER_COMPONENT(Loading)
