/*
 * Builds the holder that sits behind a popup: a collider, stretched texture layers and a panel.
 * MakeTexture and MakeBlurMaterial create the shared assets, which the caller passes to
 * MakeHolder; MemoryClass decides whether the blurred layer is added.
 */
#include "framework/PopupBackground.h"

#include "data/ResManager.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UITexture.h"

namespace {
constexpr int kBlurRadius = 3;

// A null material is allowed and leaves the texture widget's own one in place, as the dark layer
// does. The 1.4 scale enlarges the 724 x 1284 layer to about 1014 x 1798.
void AddLayer(GameObject* holder, const char* name, int widgetDepth, float alpha,
              const std::shared_ptr<Texture>& texture, const std::shared_ptr<Material>& material) {
    GameObject* o = GameObject::Create(name, holder);
    o->transform().localScale = glm::vec3(1.4f, 1.4f, 1.0f);
    UITexture* tex = o->AddComponent<UITexture>();
    tex->SetDepth(widgetDepth);
    tex->SetDimensions(PopupBackground::kWidth, PopupBackground::kHeight);
    tex->SetMainTexture(texture);
    if (material) tex->SetMaterial(material);
    tex->SetType(UITexture::Type::Sliced);
    tex->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, alpha));
}
}  // namespace

std::shared_ptr<Texture> PopupBackground::MakeTexture() {
    return Texture::Create(1, 1, 0xFFFFFFFFu);
}

std::shared_ptr<Material> PopupBackground::MakeBlurMaterial() {
    auto m = Material::Create(Format("Blur/Blur{0}", kBlurRadius));
    m->SetFloat("_Radius", static_cast<float>(kBlurRadius));
    return m;
}

int PopupBackground::MemoryClass() {
    ResManager* res = ResManager::Instance();
    // Without a ResManager the device counts as class 3, so the blur layer is still added.
    return res ? res->IsLowMemoryDevice() : 3;
}

GameObject* PopupBackground::MakeHolder(GameObject* parent, const std::string& name, int depth,
                                        const glm::vec3& colliderSize,
                                        const std::shared_ptr<Texture>& texture,
                                        const std::shared_ptr<Material>& blur) {
    GameObject* holder = GameObject::Create(name, parent);
    holder->AddComponent<BoxCollider>()->size = colliderSize;
    // Widget depth -10 puts the blur behind the dark layer at -9.
    if (MemoryClass() >= 3) AddLayer(holder, "BackgroundBlur", -10, 1.0f, texture, blur);
    AddLayer(holder, "BackgroundAlpha", -9, kDarkAlpha, texture, nullptr);
    // Reuses a panel already present on the holder, so the depth is set on that one.
    UIPanel* panel = holder->GetComponent<UIPanel>();
    if (!panel) panel = holder->AddComponent<UIPanel>();
    panel->SetDepth(depth - 1);
    return holder;
}
