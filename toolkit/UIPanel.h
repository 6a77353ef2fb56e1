// A group of widgets drawn together: panels are drawn in order of sorting
// order then depth, and the widgets of a panel in order of their depth. A
// panel may clip its widgets (and those of panels under it) to a region in
// its local space, with soft edges; its alpha multiplies theirs.
#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "engine/AlphaTarget.h"
#include "engine/Component.h"
#include "engine/render/DrawList.h"

class Transform;

class UIPanel : public Component, public AlphaTarget {
    QD_COMPONENT(UIPanel)
  public:
    static constexpr uint8_t kKindTag = 16;  // see Component::kindTag
    UIPanel() { _kindTag = kKindTag; }
    enum class Clipping { None, SoftClip, ConstrainButDontClip };

    int depth() const { return _depth; }
    void SetDepth(int d) { _depth = d; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int o) { _sortingOrder = o; }
    int startingRenderQueue() const { return _startingRenderQueue; }
    void SetStartingRenderQueue(int q) { _startingRenderQueue = q; }
    float GetAlpha() const override { return _alpha; }
    void SetAlpha(float a) override { _alpha = a; }

    Clipping clipping() const { return _clipping; }
    void SetClipping(Clipping c) { _clipping = c; }
    bool clips() const { return _clipping == Clipping::SoftClip; }
    // Centre x, y and size w, h in local space, before the clip offset.
    const glm::vec4& baseClipRegion() const { return _baseClipRegion; }
    void SetBaseClipRegion(const glm::vec4& r) { _baseClipRegion = r; }
    const glm::vec2& clipSoftness() const { return _clipSoftness; }
    void SetClipSoftness(const glm::vec2& s) { _clipSoftness = s; }
    const glm::vec2& clipOffset() const { return _clipOffset; }
    void SetClipOffset(const glm::vec2& o) { _clipOffset = o; }
    // The region with the offset applied; a panel that does not clip reports the whole design area.
    glm::vec4 finalClipRegion() const;
    glm::vec2 GetViewSize() const;

    // This panel's own clip in design pixels; false when it does not clip.
    bool PixelClip(DrawClip& out) const;
    // Whether a world point is inside this panel's region and every clipping panel above.
    bool IsVisible(const glm::vec3& worldPoint) const;

    // How far a rectangle (min, max in this panel's local space) must move to lie inside the region.
    glm::vec2 CalculateConstrainOffset(glm::vec2 min, glm::vec2 max) const;
    // Moves `target` so its bounds (min, max in this panel's local space) lie inside the region.
    // Immediately, or with a spring. True when it had to move.
    bool ConstrainTargetToBounds(Transform& target, glm::vec2 min, glm::vec2 max, bool immediate);

    UIPanel* parentPanel() const;
    static UIPanel* Find(GameObject* object);

    // Called when the panel's draw order changed (render-order followers use it).
    std::function<void(int renderQueue)> onRender;
    // The render queue of this panel's draw call in the last built list (-1 before); set by the draw builder.
    int drawCallRenderQueue() const { return _drawCallQueue; }
    void SetDrawCallRenderQueue(int queue) {
        if (queue == _drawCallQueue) return;
        _drawCallQueue = queue;
        if (onRender) onRender(queue);
    }

    void Serialize(FieldArchive& ar) override;

  private:
    int _depth = 0;
    int _sortingOrder = 0;
    int _startingRenderQueue = 3000;
    float _alpha = 1.0f;
    Clipping _clipping = Clipping::None;
    glm::vec4 _baseClipRegion{0, 0, 300, 200};
    glm::vec2 _clipSoftness{4, 4};
    glm::vec2 _clipOffset{0, 0};
    int _drawCallQueue = -1;
};
