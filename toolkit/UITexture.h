// A widget that draws a whole texture (or its uv rectangle), stretched or
// nine-sliced by `border`. With a blur material ("Blur/..."), it instead
// softens whatever was drawn behind its rectangle, at its alpha; its colour
// does not tint the blur.
#pragma once

#include <memory>

#include "engine/FieldArchive.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "toolkit/UIWidget.h"

class UITexture : public UIWidget {
    QD_COMPONENT(UITexture)
  public:
    enum class Type { Simple, Sliced };

    std::shared_ptr<Texture> mainTexture() const { return _texture.As<Texture>(); }
    void SetMainTexture(std::shared_ptr<Texture> texture);
    std::shared_ptr<Material> material() const { return _material.As<Material>(); }
    void SetMaterial(std::shared_ptr<Material> material);
    Type type() const { return _type; }
    void SetType(Type t) { _type = t, MarkAsChanged(); }
    // x, y, width, height in 0..1 of the texture, from its bottom-left.
    const glm::vec4& uvRect() const { return _uvRect; }
    void SetUvRect(const glm::vec4& r) { _uvRect = r, MarkAsChanged(); }
    // Left, bottom, right, top in texture pixels.
    void SetBorder(const glm::vec4& b) { _border = b, MarkAsChanged(); }

    void MakePixelPerfect() override;
    uint32_t ContentKey() const override;
    void Fill(UIDrawContext& ctx) override;
    void Serialize(FieldArchive& ar) override;

  private:
    AssetRef _texture;
    AssetRef _material;
    Type _type = Type::Simple;
    glm::vec4 _uvRect{0, 0, 1, 1};
    glm::vec4 _border{0};
};
