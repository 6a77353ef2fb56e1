/*
 * Sets the label's font on waking from the folder and name Serialize reads, then schedules its own
 * removal.
 */
#include "widgets/FontApply.h"

#include "data/ResManager.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Log.h"
#include "toolkit/UILabel.h"

QD_REGISTER_COMPONENT(FontApply)

void FontApply::Awake() {
    if (UILabel* label = GetComponent<UILabel>()) {
        // Called even when the label already has a font, unlike AtlasApply with its atlas.
        ResManager::SetFont(label, _folder, _name);
        if (!label->font()) Log::Normal("FontApply font is null");
    }
    Invoke(&FontApply::DestroySelf, 0.1f);
}

void FontApply::DestroySelf() {
    GameObject::Destroy(this);
}

void FontApply::Serialize(FieldArchive& ar) {
    ar.Field("_folder", _folder);
    ar.Field("_name", _name);
}
