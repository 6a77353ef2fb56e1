// The material slot of a drawn object that is not a widget (an effect mesh):
// a shared material from the resource tree and, once something changed it
// for this object alone, an own copy. The toolkit's render order reads the
// queue of the material in use.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/assets/Material.h"

class MeshRenderer : public Component {
    QD_COMPONENT(MeshRenderer)
  public:
    std::shared_ptr<Material> sharedMaterial() const { return _sharedMaterial.As<Material>(); }
    void SetSharedMaterial(std::shared_ptr<Material> m) {
        _sharedMaterial.asset = m;
        if (m) _sharedMaterial.name = m->name();
    }
    // The own copy, made from the shared material on first use.
    std::shared_ptr<Material> material() {
        if (!_material) {
            auto shared = sharedMaterial();
            _material = shared ? shared->Clone() : Material::Create("Unlit/Transparent Colored");
        }
        return _material;
    }
    bool hasOwnMaterial() const { return _material != nullptr; }
    void SetMaterial(std::shared_ptr<Material> m) { _material = std::move(m); }
    // The material in use: the own copy when there is one, else the shared one.
    std::shared_ptr<Material> currentMaterial() const { return _material ? _material : sharedMaterial(); }

    void Serialize(FieldArchive& ar) override { ar.Field("_material", _sharedMaterial); }

  private:
    AssetRef _sharedMaterial;
    std::shared_ptr<Material> _material;
};
