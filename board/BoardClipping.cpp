/*
 * Clips the board to a rectangle through a panel and provides the object that shakes it. Awake
 * finds or adds the panel; SetClipping then applies the region and attaches the shaker.
 */
#include "board/BoardClipping.h"

#include "board/Shaking.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UIPanel.h"

void BoardClipping::Awake() {
    gameObject()->SetName("BoardClipping");
    UIPanel* panel = gameObject()->GetComponent<UIPanel>();
    if (!panel) panel = gameObject()->AddComponent<UIPanel>();
    panel->SetDepth(kPanelDepth);
    _panel = panel;
}

// The region is remembered even when there is no panel to apply it to.
void BoardClipping::SetClipping(const glm::vec4& clipping) {
    _clipRegion = clipping;
    if (UIPanel* panel = _panel.Get()) {
        panel->SetClipping(UIPanel::Clipping::SoftClip);
        panel->SetBaseClipRegion(clipping);
        panel->SetClipSoftness(glm::vec2(0.0f));
    }
    _shaking = Shaking::Add(gameObject());
}

Shaking* BoardClipping::shaking() const {
    return _shaking.Get();
}

QD_REGISTER_COMPONENT(BoardClipping)
