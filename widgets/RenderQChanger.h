// Makes the render queue of one material of its object controllable, so an
// effect (a particle system or a mesh) is drawn at a chosen place among the
// toolkit's panels. With `_mat` set, the object draws with a copy of it;
// otherwise with the material of its mesh renderer.
#pragma once

#include <memory>

#include "engine/Component.h"
#include "engine/FieldArchive.h"
#include "engine/Object.h"

class Material;
class MeshRenderer;

class RenderQChanger : public Component {
    QD_COMPONENT(RenderQChanger)
  public:
    AssetRef _mat;
    int _renderQueue = 3100;
    Handle<MeshRenderer> _meshRender;
    std::shared_ptr<Material> _changeMaterial;
    bool _isChange = false;

    // The changer on `obj`, added when missing.
    static RenderQChanger* Get(GameObject* obj);

    void InitRenderQueue();
    void Reset();
    void ChangeRenderQueue(int renderQueue);
    void ReChange();
    bool IsChange() const { return _isChange; }
    int renderQueue() const { return _renderQueue; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Serialize(FieldArchive& ar) override;
};
