// Gives every material of the renderers under its object the shader of its
// own name again (materials from bundles built elsewhere lose their shader
// link), then removes itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

class MeshRenderer;
class Material;

class ReApplyShaders : public Component {
    QD_COMPONENT(ReApplyShaders)
  public:
    std::vector<MeshRenderer*> _renderers;  // only during Awake
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<std::string> _shaders;

    void Awake() override;
    void DestroySelf();
};
