/*
 * Fills in a missing sprite atlas on waking from the two names Serialize reads, and schedules its
 * removal whether or not that worked.
 */
#include "widgets/AtlasApply.h"

#include "data/ResManager.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Log.h"
#include "toolkit/UISprite.h"

QD_REGISTER_COMPONENT(AtlasApply)

void AtlasApply::Awake() {
    if (UISprite* sprite = GetComponent<UISprite>(); sprite && !sprite->atlas()) {
        ResManager::SetAtlas(sprite, _assetBundle, _atlas);
        // The outcome is read back from the sprite; a failure only leaves a log line.
        if (!sprite->atlas()) Log::Normal("AtlasApply atlas is null");
    }
    Invoke(&AtlasApply::DestroySelf, 0.1f);
}

void AtlasApply::DestroySelf() {
    GameObject::Destroy(this);
}

void AtlasApply::Serialize(FieldArchive& ar) {
    ar.Field("_assetBundle", _assetBundle);
    ar.Field("_atlas", _atlas);
}
