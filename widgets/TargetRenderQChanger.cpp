/*
 * Keeps a RenderQChanger's queue at a fixed distance from that of a target widget. In Change mode
 * the widget's render callback drives it; in Update mode the value is read from the widget's draw
 * call on each update. SetTarget is the common entry and applies a first value at once in either
 * mode.
 */
#include "widgets/TargetRenderQChanger.h"

#include <vector>

#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UIWidget.h"
#include "widgets/RenderQChanger.h"

QD_REGISTER_COMPONENT(TargetRenderQChanger)

TargetRenderQChanger* TargetRenderQChanger::Get(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* c = obj->GetComponent<TargetRenderQChanger>()) return c;
    return obj->AddComponent<TargetRenderQChanger>();
}

void TargetRenderQChanger::BuildTargetRenderQ(GameObject* obj, UIWidget* target, int renderQ) {
    if (!obj) return;
    std::vector<RenderQChanger*> changers;
    // Inactive children are included, so they already have their target when they are switched on
    // later.
    obj->GetComponentsInChildren(changers, true);
    for (RenderQChanger* c : changers) Get(c->gameObject())->SetTarget(target, renderQ);
}

void TargetRenderQChanger::Awake() {
    _renderQChanger = Handle<RenderQChanger>(GetComponent<RenderQChanger>());
    if (_mode == Mode::Change && _target.Get()) SetTarget(_target.Get(), _renderQ);
}

void TargetRenderQChanger::ChangeRenderQ(int renderQueue) {
    if (RenderQChanger* c = _renderQChanger.Get()) c->ChangeRenderQueue(renderQueue);
}

void TargetRenderQChanger::SetTarget(UIWidget* target, int renderQ) {
    _target = Handle<UIWidget>(target);
    _renderQ = renderQ;
    if (!_renderQChanger.Get()) _renderQChanger = Handle<RenderQChanger>(GetComponent<RenderQChanger>());
    // A draw call at queue 3010 with `renderQ` 5 gives 3015. Without a draw call there is no base
    // to add to, so a fixed queue is used.
    if (target && target->hasDrawCall())
        ChangeRenderQ(renderQ + target->drawCallRenderQueue());
    else
        ChangeRenderQ(2000);
    if (_mode == Mode::Change && target) {
        // The earlier hook goes first, so setting a target repeatedly leaves one callback
        // registered.
        Unhook();
        Handle<TargetRenderQChanger> self(this);
        _hookId = target->AddOnRender([self](int queue) {
            if (TargetRenderQChanger* t = self.Get()) t->OnRender(queue);
        });
        _hooked = Handle<UIWidget>(target);
    }
}

void TargetRenderQChanger::OnRender(int renderQueue) {
    ChangeRenderQ(renderQueue + _renderQ);
}

void TargetRenderQChanger::Update() {
    if (_mode != Mode::Update) return;
    UIWidget* target = _target.Get();
    if (gameObject()->activeInHierarchy() && target && target->hasDrawCall())
        ChangeRenderQ(_renderQ + target->drawCallRenderQueue());
}

void TargetRenderQChanger::Unhook() {
    // SetTarget has already overwritten `_target` when it calls this, so the widget that carries
    // the callback is remembered separately in `_hooked`.
    if (UIWidget* w = _hooked.Get()) w->RemoveOnRender(_hookId);
    _hooked = Handle<UIWidget>();
    _hookId = 0;
}

void TargetRenderQChanger::OnDestroy() {
    if (_mode == Mode::Change) Unhook();
}

void TargetRenderQChanger::Serialize(FieldArchive& ar) {
    ar.Field("_target", _target);
    ar.Field("_renderQ", _renderQ);
    ar.Enum("_mode", _mode);
    ar.Field("_renderQChanger", _renderQChanger);
}
