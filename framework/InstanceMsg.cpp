/*
 * Shows short messages as children of one service object. AddMsg makes a holder at the chosen
 * height, instantiates the template under it, gives its panel a depth above the newest message and
 * hands it to an InstanceMsgData. That component then runs by itself: open clip, timed wait, close
 * clip, destruction of the holder. There is no list of messages; the children of the service
 * object are the record from which the next depth is read.
 */
#include "framework/InstanceMsg.h"

#include "data/ResManager.h"
#include "data/TableManager.h"
#include "engine/Services.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/TemplateAsset.h"
#include "framework/AnimationSequence.h"
#include "framework/ClipSequence.h"
#include "framework/SceneRoot.h"
#include "framework/base/Log.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIPanel.h"

namespace {
constexpr const char* kRootName = "InstanceMsg";
}

const char* InstanceMsg::PositionName(Position pos) {
    switch (pos) {
        case Position::Top:
            return "Top";
        case Position::Bottom:
            return "Bottom";
        default:
            return "Center";
    }
}

InstanceMsg* InstanceMsg::Find() {
    GameObject* o = SceneRoot::FindChild(kRootName);
    return o && !o->IsDestroyed() ? o->GetComponent<InstanceMsg>() : nullptr;
}

InstanceMsg* InstanceMsg::Instance() {
    return Services::Get<InstanceMsg>();
}

InstanceMsg* InstanceMsg::MakeInScene() {
    GameObject* o = GameObject::Create(kRootName, SceneRoot::Get());
    InstanceMsg* service = o->AddComponent<InstanceMsg>();
    service->_prefabInstanceMsg = ResManager::GetObject("Common/", "Prefab_InstanceMsg");
    return service;
}

// Walks back from the last child, skipping those destroyed but still listed, and decides on the
// first live holder alone.
UIPanel* InstanceMsg::getLastPanel() const {
    GameObject* self = gameObject();
    for (size_t i = self->childCount(); i-- > 0;) {
        GameObject* child = self->GetChild(i);
        if (child->IsDestroyed()) continue;
        GameObject* msg = child->Find("Msg");
        return msg ? msg->GetComponent<UIPanel>() : nullptr;
    }
    return nullptr;
}

// With no message up the depth is 30000; one added over it gets 30005, the next 30010.
int InstanceMsg::GetLastDepth() const {
    UIPanel* panel = getLastPanel();
    return panel ? panel->depth() + DepthStep : BaseDepth;
}

GameObject* InstanceMsg::AddMsg(int languageID, Position pos, float duration) {
    return AddMsg(TableManager::String(languageID), pos, duration);
}

GameObject* InstanceMsg::AddMsg(const std::string& msg, Position pos, float duration) {
    if (!_prefabInstanceMsg) {
        Log::Error("Instant message template Prefab_InstanceMsg is missing from Common/");
        return nullptr;
    }
    // Read before the holder exists: a new holder would be the last child, still without a "Msg",
    // and the depth would fall back to BaseDepth.
    const int depth = GetLastDepth();
    GameObject* holder = GameObject::Create(PositionName(pos), gameObject());
    const float y = pos == Position::Top ? kOffsetY : pos == Position::Bottom ? -kOffsetY : 0.0f;
    holder->transform().localPosition = glm::vec3(0.0f, y, 0.0f);

    GameObject* instance = ResManager::Instantiate(_prefabInstanceMsg, holder);
    if (!instance) {
        GameObject::Destroy(holder);
        return nullptr;
    }
    instance->SetName("Msg");
    UIPanel* panel = instance->GetComponent<UIPanel>();
    if (!panel) panel = instance->AddComponent<UIPanel>();
    panel->SetDepth(depth);
    panel->SetStartingRenderQueue(depth);

    instance->AddComponent<InstanceMsgData>()->Open(msg, duration);
    return instance;
}

void InstanceMsgData::Open(const std::string& msg, float duration) {
    _duration = duration;
    if (GameObject* o = gameObject()->Find("Msg"))
        if (UILabel* label = o->GetComponent<UILabel>()) label->SetText(msg);
    // The handle covers a message destroyed while its clip plays. The wait starts when the open
    // clip ends, so the duration does not include it.
    Handle<InstanceMsgData> self(this);
    ClipSequence::Play(gameObject(), "InstanceMsgOpen", [self] {
        if (InstanceMsgData* d = self.Get()) d->Invoke(&InstanceMsgData::CloseWaiting, d->_duration);
    });
}

void InstanceMsgData::CloseWaiting() {
    std::vector<AnimationSequence*> sequences;
    gameObject()->GetComponents(sequences);
    for (AnimationSequence* s : sequences) GameObject::Destroy(s);
    // Destroying the holder takes the message with it and leaves no empty child for getLastPanel
    // to stop at.
    Handle<GameObject> holder(gameObject()->parent());
    ClipSequence::Play(gameObject(), "InstanceMsgClose", [holder] {
        if (GameObject* o = holder.Get()) GameObject::Destroy(o);
    });
}
QD_REGISTER_COMPONENT(InstanceMsgData)
