// Zooms a perspective camera by its field of view, between `_minValue` and
// `_maxValue`: with the mouse wheel, or with a two-finger pinch (which also
// stops the scroll view's glide). Nothing while a message box or more than
// one popup is open.
#pragma once

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"

class Camera;
class UIScrollView;

class PinchZoom3D : public Component {
    QD_COMPONENT(PinchZoom3D)
  public:
    Handle<Camera> _camera;
    float _defaultFieldOfView = 60.0f;
    float _fieldOfView = 60.0f;
    Handle<UIScrollView> _scrollView;
    float _minValue = 30.0f;
    float _maxValue = 60.0f;
    glm::vec2 _prevDist{0.0f};
    glm::vec2 _curDist{0.0f};
    bool _isScaling = false;

    void Init(Camera* camera, UIScrollView* scrollView);
    void UpdateView(float delta);
    bool IsScaling() const { return _isScaling; }

    void Update() override;
    void Serialize(FieldArchive& ar) override;
};
