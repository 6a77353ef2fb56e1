// The input-blocking holder behind popups and message boxes: a box collider,
// an optional blurred layer (large-memory devices) and a dark layer, both
// stretched textures, and a panel one below the popup's depth.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

class GameObject;
class Material;
class Texture;

class PopupBackground {
  public:
    static constexpr float kDarkAlpha = 0.85f;
    static constexpr int kWidth = 724;
    static constexpr int kHeight = 1284;

    // The 1 x 1 white texture the layers stretch.
    static std::shared_ptr<Texture> MakeTexture();
    // The blur material: shader "Blur/Blur3", "_Radius" 3.
    static std::shared_ptr<Material> MakeBlurMaterial();

    // A new child `name` of `parent` holding the collider (size `colliderSize`),
    // "BackgroundBlur" when the device's memory class is 3 or more, and
    // "BackgroundAlpha"; its panel gets depth - 1.
    static GameObject* MakeHolder(GameObject* parent, const std::string& name, int depth,
                                  const glm::vec3& colliderSize, const std::shared_ptr<Texture>& texture,
                                  const std::shared_ptr<Material>& blur);

    // The device's memory class (3 = large memory).
    static int MemoryClass();
};
