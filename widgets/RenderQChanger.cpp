/*
 * InitRenderQueue finds the material to control and Reset puts the queue number on it. ReChange,
 * also run on enabling, clears _isChange, which makes the next Update call Reset once.
 * ChangeRenderQueue skips that path and writes to the material already held.
 */
#include "widgets/RenderQChanger.h"

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/TypeRegistry.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Material.h"

QD_REGISTER_COMPONENT(RenderQChanger)

RenderQChanger* RenderQChanger::Get(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* c = obj->GetComponent<RenderQChanger>()) return c;
    return obj->AddComponent<RenderQChanger>();
}

void RenderQChanger::Awake() {
    InitRenderQueue();
    Reset();
}

void RenderQChanger::InitRenderQueue() {
    // With its own material set, this returns early and Reset picks what to draw with it.
    if (_mat.As<Material>()) return;
    MeshRenderer* mesh = GetComponent<MeshRenderer>();
    _meshRender = Handle<MeshRenderer>(mesh);
    if (!mesh) return;
    _changeMaterial = mesh->sharedMaterial() ? mesh->sharedMaterial() : mesh->material();
}

void RenderQChanger::Reset() {
    if (auto mat = _mat.As<Material>()) {
        // The queue number goes on a copy, so the asset keeps its own. A particle system takes the
        // copy before a mesh does.
        _changeMaterial = mat->Clone();
        if (ParticleSystem* ps = GetComponent<ParticleSystem>())
            ps->renderer.materialInstance = _changeMaterial;
        else if (MeshRenderer* mesh = _meshRender.Get())
            mesh->SetMaterial(_changeMaterial);
    } else if (!_changeMaterial) {
        // Marked as done even without a material, so Update does not try again every frame. The
        // next ReChange does.
        _isChange = true;
        return;
    }
    _changeMaterial->SetRenderQueue(_renderQueue);
    _isChange = true;
}

void RenderQChanger::Update() {
    if (!_isChange) Reset();
}

void RenderQChanger::OnEnable() {
    ReChange();
}

void RenderQChanger::ReChange() {
    InitRenderQueue();
    _isChange = false;
}

void RenderQChanger::ChangeRenderQueue(int renderQueue) {
    // The number is stored even when no material is held yet, so a later Reset can apply it.
    _renderQueue = renderQueue;
    if (_changeMaterial) _changeMaterial->SetRenderQueue(renderQueue);
}

void RenderQChanger::Serialize(FieldArchive& ar) {
    ar.Field("_mat", _mat);
    ar.Field("_renderQueue", _renderQueue);
    ar.Field("_meshRender", _meshRender);
    ar.Field("_isChange", _isChange);
}
