// Base of everything the toolkit draws: depth within its panel, size, pivot,
// colour and alpha. The widget's rectangle lies in its object's local space,
// placed by the pivot (Center: the origin is the middle of the rectangle).
// Alpha multiplies down the hierarchy: a widget's final alpha is its own times
// that of the nearest widget or panel above it.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/AlphaTarget.h"
#include "engine/Component.h"
#include "toolkit/UIDrawContext.h"

class UIPanel;

class UIWidget : public Component, public AlphaTarget {
    QD_COMPONENT(UIWidget)
  public:
    static constexpr uint8_t kKindTag = 17;  // see Component::kindTag
    UIWidget() { _kindTag = kKindTag; }
    enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    int depth() const { return _depth; }
    void SetDepth(int depth);
    int width() const { return _width; }
    int height() const { return _height; }
    void SetWidth(int w) { SetDimensions(w, _height); }
    void SetHeight(int h) { SetDimensions(_width, h); }
    virtual void SetDimensions(int w, int h);
    Pivot pivot() const { return _pivot; }
    void SetPivot(Pivot p);
    // 0..1 from the left and from the bottom.
    glm::vec2 pivotOffset() const;

    const glm::vec4& color() const { return _color; }
    void SetColor(const glm::vec4& c);
    float GetAlpha() const override { return _color.a; }
    void SetAlpha(float alpha) override;

    // Local rectangle: x0, y0 (bottom-left), x1, y1 (top-right).
    glm::vec4 localRect() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(glm::vec3 out[4]) const;
    UIPanel* panel() const;

    // Makes the box collider on this object follow the widget's size.
    bool autoResizeBoxCollider() const { return _autoResizeBoxCollider; }
    void SetAutoResizeBoxCollider(bool on);
    void ResizeCollider();

    // Rises with every change of what this widget draws.
    uint32_t changeVersion() const { return _version; }
    void MarkAsChanged() { ++_version; }

    // Brings derived geometry (a label's layout) up to date before drawing or hashing.
    virtual void UpdateGeometry() {}
    // Anything outside the widget that changes its quads (a font atlas that grew).
    virtual uint32_t ContentKey() const { return 0; }
    // An address folded into 32 bits for a content key. Widened first: on a
    // 32-bit target (the browser's wasm32) a shift of a uintptr_t by 32 is
    // undefined, and the compiler dropped the whole key to 0, so a label's
    // kept quads went on naming an atlas that was freed.
    static uint32_t PointerKey(const void* p) {
        const uint64_t v = reinterpret_cast<uintptr_t>(p);
        return static_cast<uint32_t>(v ^ (v >> 32));
    }
    // Adds this widget's quads; the context carries its matrix, final alpha and clip.
    virtual void Fill(UIDrawContext& /*ctx*/) {}
    // The natural size of the content (a sprite's pixels, a texture's size).
    virtual void MakePixelPerfect() {}

    // The render queue of the draw call that drew this widget in the last
    // built list (its panel's place in the drawing order, from 3000), or -1
    // before it was first drawn. Effects placed next to a widget follow it.
    int drawCallRenderQueue() const { return _drawCallQueue; }
    bool hasDrawCall() const { return _drawCallQueue >= 0; }
    using RenderCallback = std::function<void(int renderQueue)>;
    // Called with the draw call's queue whenever a built list gives it a new one.
    int AddOnRender(RenderCallback callback);
    void RemoveOnRender(int id);
    // Set by the draw builder.
    void SetDrawCallRenderQueue(int queue);
    // Whether any of the widget's rectangle lies inside the screen and the clip
    // of every clipping panel above it, by its place alone (a transparent widget
    // counts: it may fade in). Worked out from the objects, not from a drawing,
    // so a window and a headless run agree.
    bool IsOnScreen() const;

    void Serialize(FieldArchive& ar) override;
    void Awake() override;

  protected:
    int _depth = 0;
    int _width = 100;
    int _height = 100;
    Pivot _pivot = Pivot::Center;
    glm::vec4 _color{1.0f};
    bool _autoResizeBoxCollider = false;
    uint32_t _version = 1;

  private:
    int _drawCallQueue = -1;
    int _nextRenderId = 1;
    std::vector<std::pair<int, RenderCallback>> _onRender;
};
