/*
 * Builds sprite sheets from XML or from sprites made in code. Both ways add sprites through
 * AddSprite, which keeps the sprite list and the name index in step, and lookups go from name to
 * index to list entry.
 */
#include "engine/assets/Atlas.h"

#include <pugixml.hpp>

#include "engine/Debug.h"
#include "engine/XmlAttribute.h"

std::shared_ptr<Atlas> Atlas::Create(std::shared_ptr<Texture> texture, std::vector<AtlasSprite> sprites) {
    auto atlas = std::make_shared<Atlas>();
    atlas->_texture = std::move(texture);
    for (auto& s : sprites) atlas->AddSprite(std::move(s));
    return atlas;
}

// A repeated name replaces the earlier sprite in its slot, so the indexes in _byName stay valid
// and the order is kept.
void Atlas::AddSprite(AtlasSprite sprite) {
    auto it = _byName.find(sprite.name);
    if (it != _byName.end()) {
        _sprites[it->second] = std::move(sprite);
        return;
    }
    _byName.emplace(sprite.name, _sprites.size());
    _sprites.push_back(std::move(sprite));
}

std::shared_ptr<Atlas> Atlas::Parse(const std::vector<uint8_t>& xml, const AssetLoadContext& ctx) {
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size())) {
        Debug::LogError("Atlas " + ctx.path + " is not valid XML");
        return nullptr;
    }
    pugi::xml_node root = doc.child("Atlas");
    if (!root) {
        Debug::LogError("Atlas " + ctx.path + " has no <Atlas> element");
        return nullptr;
    }
    std::string textureFile = root.attribute("texture").as_string();
    if (textureFile.empty()) textureFile = ctx.name + ".png";
    // The texture sits next to the XML: same folder as the resource path.
    std::string folder;
    // "InGame/Fx/Glow" gives "InGame/Fx/"; a path without a slash leaves the folder empty.
    if (auto slash = ctx.path.rfind('/'); slash != std::string::npos) folder = ctx.path.substr(0, slash + 1);
    std::shared_ptr<Texture> texture;
    std::vector<uint8_t> png;
    if (ctx.fetch && ctx.fetch(folder + textureFile, png))
        texture = Texture::Decode(png, folder + textureFile);
    // A missing texture is logged but does not fail the parse: the atlas keeps its sprites and
    // texture() is null.
    if (!texture) Debug::LogError("Atlas " + ctx.path + " texture " + textureFile + " is missing");

    auto atlas = std::make_shared<Atlas>();
    atlas->_texture = texture;
    for (pugi::xml_node n : root.children("Sprite")) {
        AtlasSprite s;
        s.name = n.attribute("name").as_string();
        // Pixel rectangles of a texture: no texture is larger than kMaxPixels on a side.
        const std::string field = "Sprite \"" + s.name + "\" ";
        auto pixels = [&](const char* attr) {
            return XmlAttribute::Int(n, attr, 0, 0, kMaxPixels, "Atlas " + ctx.path, field + attr);
        };
        s.x = pixels("x");
        s.y = pixels("y");
        s.width = pixels("width");
        s.height = pixels("height");
        s.borderLeft = pixels("left");
        s.borderRight = pixels("right");
        s.borderTop = pixels("top");
        s.borderBottom = pixels("bottom");
        // A sprite without a name could not be looked up, so it is skipped.
        if (!s.name.empty()) atlas->AddSprite(std::move(s));
    }
    return atlas;
}

// The pointer refers into _sprites: a later AddSprite may reallocate the list and leave it
// dangling, or overwrite the sprite it points to.
const AtlasSprite* Atlas::GetSprite(std::string_view name) const {
    auto it = _byName.find(std::string(name));
    if (it == _byName.end()) {
        Debug::LogWarning("Atlas " + path() + " has no sprite \"" + std::string(name) + "\"");
        return nullptr;
    }
    return &_sprites[it->second];
}

bool Atlas::HasSprite(std::string_view name) const {
    return _byName.count(std::string(name)) != 0;
}
