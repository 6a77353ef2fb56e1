/*
 * Maps the target's offset, as a fraction of its range, onto this layer's own range. Awake
 * measures the layer from its sprites, SetTarget measures the target from its collider, and Update
 * combines the two.
 */
#include "widgets/TownPerspective.h"

#include <cmath>
#include <vector>

#include "engine/DesignSize.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UISprite.h"

QD_REGISTER_COMPONENT(TownPerspective)

void TownPerspective::Awake() {
    std::vector<UISprite*> sprites;
    gameObject()->GetComponentsInChildren(sprites, true);
    float width = 0.0f;
    for (UISprite* s : sprites) width += float(s->width());
    // Sprite widths are summed as if they stood side by side, inactive ones included.
    _possibleMoveSizeX = width * transform().localScale.x - DesignSize::kWidthF - 14.0f;
    if (GameObject* t = _target.Get()) SetTarget(t);
}

void TownPerspective::SetTarget(GameObject* target) {
    _target = Handle<GameObject>(target);
    BoxCollider* box = target ? target->GetComponent<BoxCollider>() : nullptr;
    _targetMoveSizeX = (box ? box->size.x : 0.0f) - DesignSize::kWidthF;
}

void TownPerspective::Update() {
    GameObject* t = _target.Get();
    if (!t || _targetMoveSizeX == 0.0f) return;
    // With a target at -300 of 600 and a layer range of 200, x becomes -(200 * 0.5) = -100.
    transform().localPosition.x =
        -std::fabs(_possibleMoveSizeX * (std::fabs(t->transform().localPosition.x) / _targetMoveSizeX));
}

void TownPerspective::Serialize(FieldArchive& ar) {
    ar.Field("_target", _target);
}
