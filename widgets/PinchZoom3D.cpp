/*
 * Turns wheel and pinch input into changes of one running field of view, which UpdateView keeps
 * within limits and copies to the camera. A smaller angle magnifies, so both inputs are negated
 * before they are added. The wheel goes first: in a frame where it moves, touches are not looked
 * at.
 */
#include "widgets/PinchZoom3D.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "framework/MsgBox.h"
#include "framework/PopupManager.h"
#include "toolkit/UIScrollView.h"

QD_REGISTER_COMPONENT(PinchZoom3D)

void PinchZoom3D::Init(Camera* camera, UIScrollView* scrollView) {
    _camera = Handle<Camera>(camera);
    _scrollView = Handle<UIScrollView>(scrollView);
    // Starting from the camera's own angle keeps the first zoom step from jumping, as long as that
    // angle lies within the limits.
    if (camera) _defaultFieldOfView = _fieldOfView = camera->fieldOfView;
}

void PinchZoom3D::UpdateView(float delta) {
    // With limits of 30 and 60, a change of -10 takes 50 to 40, but 35 only to 30.
    _fieldOfView = std::clamp(_fieldOfView + delta, _minValue, _maxValue);
    if (Camera* c = _camera.Get()) c->fieldOfView = _fieldOfView;
}

void PinchZoom3D::Update() {
    if (!_camera.Get()) return;
    if (PopupManager* popups = PopupManager::Find(); popups && popups->CheckOpenPopupCount() > 1) return;
    if (MsgBox* boxes = MsgBox::Find(); boxes && boxes->CheckOpenPopup()) return;
    const float wheel = Input::mouseScrollDelta().y * 10.0f;
    if (wheel != 0.0f) {
        UpdateView(-wheel);
        return;
    }
    if (Input::touchCount() != 2) return;
    const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    if (a.phase == TouchPhase::Moved && b.phase == TouchPhase::Moved) {
        _curDist = a.position - b.position;
        _prevDist = (a.position - a.deltaPosition) - (b.position - b.deltaPosition);
        // Fingers that move from 180 to 200 apart give 20 * 0.2 = 4, so the field of view narrows
        // by 4.
        const float delta = (glm::length(_curDist) - glm::length(_prevDist)) * 0.2f;
        if (delta != 0.0f) {
            _isScaling = true;
            UpdateView(-delta);
            if (UIScrollView* sv = _scrollView.Get()) {
                sv->Press(false);
                sv->SetCurrentMomentum(glm::vec3(0.0f));
            }
        }
    } else if (a.phase == TouchPhase::Ended || a.phase == TouchPhase::Canceled ||
               b.phase == TouchPhase::Ended || b.phase == TouchPhase::Canceled) {
        _isScaling = false;
    }
}

void PinchZoom3D::Serialize(FieldArchive& ar) {
    ar.Field("_camera", _camera);
    ar.Field("_minValue", _minValue);
    ar.Field("_maxValue", _maxValue);
    ar.Field("_scrollView", _scrollView);
}
