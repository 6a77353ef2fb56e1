// A sprite sheet: one texture and named rectangles on it, with nine-slice borders.
// File form (".atlas.xml" next to its ".png"):
//   <Atlas texture="Name.png" width="W" height="H">
//     <Sprite name="Block_1_S" x="0" y="0" width="80" height="80" left="0" right="0" top="0" bottom="0"/>
//   </Atlas>
// x and y count from the top-left corner of the texture.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Texture.h"

struct AtlasSprite {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    bool hasBorder() const { return borderLeft | borderRight | borderTop | borderBottom; }
};

class Atlas : public Asset {
  public:
    static constexpr AssetKind kKind = AssetKind::Atlas;
    AssetKind kind() const override { return kKind; }

    // Parses the XML; the texture comes from `fetchTexture` with the file name the XML names.
    static constexpr int kMaxPixels = 8192;
    static std::shared_ptr<Atlas> Parse(const std::vector<uint8_t>& xml, const AssetLoadContext& ctx);
    // An atlas made in code (tests, generated art).
    static std::shared_ptr<Atlas> Create(std::shared_ptr<Texture> texture, std::vector<AtlasSprite> sprites);

    const std::shared_ptr<Texture>& texture() const { return _texture; }
    // Null with a log line when the atlas has no sprite of that name.
    const AtlasSprite* GetSprite(std::string_view name) const;
    bool HasSprite(std::string_view name) const;
    const std::vector<AtlasSprite>& sprites() const { return _sprites; }
    void AddSprite(AtlasSprite sprite);

  private:
    std::shared_ptr<Texture> _texture;
    std::vector<AtlasSprite> _sprites;
    std::unordered_map<std::string, size_t> _byName;
};
