// A material: a shader by name plus float properties and a render queue.
// File form (".mat.xml"): <Material shader="Blur/Blur3" renderQueue="3000"><Float name="_Radius"
// value="3"/></Material> Shaders known to the renderers: "Unlit/Transparent Colored" (default) and
// "Blur/BlurN", which softens what was drawn behind the widget (radius N, or "_Radius").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

class Material : public Asset {
  public:
    static constexpr AssetKind kKind = AssetKind::Material;
    AssetKind kind() const override { return kKind; }

    static std::shared_ptr<Material> Create(std::string shaderName);
    static std::shared_ptr<Material> Parse(const std::vector<uint8_t>& xml, const AssetLoadContext& ctx);
    // A new copy with the same shader, properties and render queue.
    std::shared_ptr<Material> Clone() const;

    const std::string& shaderName() const { return _shader; }
    void SetShader(std::string name) { _shader = std::move(name); }
    int renderQueue() const { return _renderQueue; }
    void SetRenderQueue(int q) { _renderQueue = q; }
    void SetFloat(const std::string& name, float v) { _floats[name] = v; }
    float GetFloat(const std::string& name, float fallback = 0.0f) const;
    bool HasFloat(const std::string& name) const { return _floats.count(name) != 0; }

    bool isBlur() const { return _shader.rfind("Blur/", 0) == 0; }
    // Radius in design pixels: "_Radius" when set, else the number after "Blur/Blur", else 3.
    float blurRadius() const;

  private:
    std::string _shader = "Unlit/Transparent Colored";
    int _renderQueue = 3000;
    std::map<std::string, float> _floats;
};
