// A sprite from an atlas: drawn stretched to the widget (Simple), as a
// nine-slice frame using the sprite's borders (Sliced), or cut to a fill
// amount (Filled, horizontal or vertical); optionally flipped.
#pragma once

#include <memory>
#include <string>

#include "engine/FieldArchive.h"
#include "engine/assets/Atlas.h"
#include "toolkit/UIWidget.h"

class UISprite : public UIWidget {
    QD_COMPONENT(UISprite)
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class Flip { Nothing, Horizontally, Vertically, Both };
    enum class FillDirection { Horizontal, Vertical };

    std::shared_ptr<Atlas> atlas() const { return _atlas.As<Atlas>(); }
    void SetAtlas(std::shared_ptr<Atlas> atlas);
    const std::string& spriteName() const { return _spriteName; }
    void SetSpriteName(const std::string& name);
    // The sprite record, or null (logged once per name) when the atlas lacks it.
    const AtlasSprite* GetAtlasSprite();

    Type type() const { return _type; }
    void SetType(Type t);
    Flip flip() const { return _flip; }
    void SetFlip(Flip f);
    float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float f);
    FillDirection fillDirection() const { return _fillDirection; }
    void SetFillDirection(FillDirection d);
    bool invert() const { return _invert; }
    void SetInvert(bool v);

    void MakePixelPerfect() override;
    uint32_t ContentKey() const override;
    void Fill(UIDrawContext& ctx) override;
    void Serialize(FieldArchive& ar) override;

  private:
    AssetRef _atlas;
    std::string _spriteName;
    Type _type = Type::Simple;
    Flip _flip = Flip::Nothing;
    FillDirection _fillDirection = FillDirection::Horizontal;
    float _fillAmount = 1.0f;
    bool _invert = false;
    bool _fillCenter = true;

    const Atlas* _cachedAtlas = nullptr;
    std::string _cachedName;
    const AtlasSprite* _cachedSprite = nullptr;
    bool _cacheValid = false;
};
