/*
 * Reads the shader name of each renderer's shared material and sets that same name on it again,
 * inactive objects included.
 */
#include "widgets/ReApplyShaders.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/Material.h"

QD_REGISTER_COMPONENT(ReApplyShaders)

void ReApplyShaders::Awake() {
    _renderers.clear();
    gameObject()->GetComponentsInChildren(_renderers, true);
    for (MeshRenderer* r : _renderers) {
        _materials.clear();
        _shaders.clear();
        _materials.push_back(r->sharedMaterial());
        // A missing material gets an empty name, which keeps both lists in step and makes the next
        // loop skip it.
        for (const auto& m : _materials) _shaders.push_back(m ? m->shaderName() : std::string());
        for (size_t i = 0; i < _materials.size(); ++i)
            if (!_shaders[i].empty()) _materials[i]->SetShader(_shaders[i]);
    }
    // The component lives on for 0.1 s, so the raw pointers are dropped now.
    _renderers.clear();
    Invoke(&ReApplyShaders::DestroySelf, 0.1f);
}

void ReApplyShaders::DestroySelf() {
    GameObject::Destroy(this);
}
