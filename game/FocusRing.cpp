/*
 * Builds a highlight ring from four sprites under a button. Make works out the area to surround
 * and the outer size of the ring, and Bar creates each side as a child of the ring object.
 */
#include "game/FocusRing.h"

#include <glm/glm.hpp>

#include "data/ResManager.h"
#include "engine/GameObject.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIButton.h"
#include "toolkit/UISprite.h"
#include "toolkit/UIWidget.h"

namespace {
constexpr glm::vec4 kColor{1.0f, 0.85f, 0.15f, 1.0f};

void Bar(GameObject* ring, const char* name, glm::vec2 at, int width, int height) {
    GameObject* bar = GameObject::Create(name, ring);
    bar->transform().localPosition = {at.x, at.y, 0.0f};
    auto* sprite = bar->AddComponent<UISprite>();
    ResManager::SetAtlas(sprite, "Common/", "Prefab_Common_UI");
    sprite->SetSpriteName("white");
    sprite->SetDimensions(width, height);
    sprite->SetDepth(FocusRing::kDepth);
    sprite->SetColor(kColor);
}
}  // namespace

GameObject* FocusRing::Make(UIButton* button) {
    if (!button) return nullptr;
    GameObject* target = button->gameObject();
    glm::vec2 size{0.0f}, center{0.0f};
    // The collider comes first because its box can be off-centre, and the ring follows that
    // centre. A widget gives only a size, so the ring sits on the button's origin. With neither,
    // the size stays 0 and the ring encloses just the margin.
    if (const auto* collider = target->GetComponent<BoxCollider>()) {
        size = {collider->size.x, collider->size.y};
        center = {collider->center.x, collider->center.y};
    } else if (const auto* widget = target->GetComponent<UIWidget>()) {
        size = {float(widget->width()), float(widget->height())};
    }
    GameObject* ring = GameObject::Create(kName, target);
    ring->transform().localPosition = {center.x, center.y, 0.0f};
    // A button 100 wide gives w = 100 + 2 * (6 + 5) = 122. The side bars then sit at x = (122 - 5)
    // / 2 = 58.5, so they span 56 to 61, leaving the margin of 6 beyond the button's edge at 50.
    const int w = int(size.x) + 2 * (kMargin + kThickness);
    const int h = int(size.y) + 2 * (kMargin + kThickness);
    const float x = (w - kThickness) / 2.0f, y = (h - kThickness) / 2.0f;
    Bar(ring, "Top", {0.0f, y}, w, kThickness);
    Bar(ring, "Bottom", {0.0f, -y}, w, kThickness);
    // The side bars are shorter by both horizontal bars, so the corners are not drawn twice: a
    // height of 40 gives h = 62 and sides of 52.
    Bar(ring, "Left", {-x, 0.0f}, kThickness, h - 2 * kThickness);
    Bar(ring, "Right", {x, 0.0f}, kThickness, h - 2 * kThickness);
    return ring;
}
