// Keeps the RenderQChanger of its object just above (or below) the draw call
// of a target widget: the queue becomes the target's draw-call queue plus
// `_renderQ`, followed every frame (Update) or on the target's render
// callback (Change). A target not drawn yet puts the effect at 2000.
#pragma once

#include "engine/Component.h"
#include "engine/Object.h"

class UIWidget;
class RenderQChanger;

class TargetRenderQChanger : public Component {
    QD_COMPONENT(TargetRenderQChanger)
  public:
    enum class Mode { Update = 0, Change = 1 };

    Handle<UIWidget> _target;
    int _renderQ = 1;
    Mode _mode = Mode::Update;
    Handle<RenderQChanger> _renderQChanger;

    static TargetRenderQChanger* Get(GameObject* obj);
    // Every RenderQChanger under `obj` (inactive ones included) follows `target`.
    static void BuildTargetRenderQ(GameObject* obj, UIWidget* target, int renderQ);

    void SetTarget(UIWidget* target, int renderQ);
    void ChangeRenderQ(int renderQ);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(FieldArchive& ar) override;

  private:
    void OnRender(int renderQueue);
    void Unhook();
    Handle<UIWidget> _hooked;
    int _hookId = 0;
};
