/*
 * Finds the main camera by walking the world's root objects in order, and lists the projection
 * fields for template and scene files.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

QD_REGISTER_COMPONENT(Camera)

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    for (const auto& root : Engine::Current().world().roots()) {
        std::vector<Camera*> cameras;
        root->GetComponentsInChildren(cameras);
        // A root whose cameras are all disabled does not end the search; the next root is tried.
        for (Camera* c : cameras)
            if (c->enabled()) return c;
    }
    return nullptr;
}

void Camera::Serialize(FieldArchive& ar) {
    ar.Field("orthographic", orthographic);
    ar.Field("orthographicSize", orthographicSize);
    ar.Field("aspect", aspect);
    ar.Field("fieldOfView", fieldOfView);
}
