/*
 * Keeps a sprite spanning two objects by recomputing its angle, width and visibility each frame.
 * SetLine supplies the two ends, Start finds the sprite, and CheckPosition does the work for both
 * Start and Update.
 */
#include "board/TargetLine.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UISprite.h"

void TargetLine::Start() {
    _line = GetComponent<UISprite>();
    CheckPosition();
}
void TargetLine::Update() {
    CheckPosition();
}

void TargetLine::SetLine(GameObject* form, GameObject* target) {
    _form = form;
    _target = target;
}

void TargetLine::CheckPosition() {
    GameObject* form = _form.Get();
    GameObject* target = _target.Get();
    // With either end gone, the last stored positions still set the angle and width.
    if (form && target) {
        const glm::vec3 f = form->transform().localPosition;
        const glm::vec3 t = target->transform().localPosition;
        _prevformPos = glm::vec3(f.x, f.y, 0.0f);
        _prevTargetPos = glm::vec3(t.x, t.y, 0.0f);
    }
    // Ends at (0, 0) and (30, 40) give a width of 54 and an angle of about 53 degrees.
    const glm::vec3 d = _prevTargetPos - _prevformPos;
    _lineWidth = std::sqrt(d.x * d.x + d.y * d.y) + 4.0f;
    const float theta = std::atan2(d.y, d.x) * 180.0f / 3.14159265358979f;
    gameObject()->transform().SetLocalEulerAngles(glm::vec3(_offsetAngleX, _offsetAngleY, theta));
    if (target) _lineShown = target->activeInHierarchy();
    if (UISprite* line = _line.Get()) {
        const int width = static_cast<int>(_lineWidth + 0.5f);
        if (line->width() != width) line->SetWidth(width);
        if (line->enabled() != _lineShown) line->SetEnabled(_lineShown);
    }
}

QD_REGISTER_COMPONENT(TargetLine)
