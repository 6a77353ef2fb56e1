/*
 * Awake looks up a texture only for a widget that has none, and schedules the component's removal
 * in every case.
 */
#include "widgets/TextureApply.h"

#include "data/ResManager.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Log.h"
#include "toolkit/UITexture.h"

QD_REGISTER_COMPONENT(TextureApply)

void TextureApply::Awake() {
    if (UITexture* widget = GetComponent<UITexture>(); widget && !widget->mainTexture()) {
        widget->SetMainTexture(AssetCast<Texture>(ResManager::GetTexture2D(_assetBundle, _atlas)));
        if (!widget->mainTexture()) Log::Normal("TextureApply texture is null");
    }
    Invoke(&TextureApply::DestroySelf, 0.1f);
}

// Removes only this component, not the object; a failed lookup is logged once and not tried again.
void TextureApply::DestroySelf() {
    GameObject::Destroy(this);
}

void TextureApply::Serialize(FieldArchive& ar) {
    ar.Field("_assetBundle", _assetBundle);
    ar.Field("_atlas", _atlas);
}
