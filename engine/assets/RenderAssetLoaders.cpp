#include "engine/assets/RenderAssetLoaders.h"

#include "engine/assets/Atlas.h"
#include "engine/assets/Font.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"

// Connects file endings to the functions that decode textures, atlases, fonts and materials. The
// registration runs once during static initialisation and again whenever someone calls the
// function. Each lambda wraps its result in AssetPtr, so the four share one return type and a
// failed decode arrives as a null pointer.
void RegisterRenderAssetLoaders() {
    AssetLoaders::Register(".png", AssetKind::Texture,
                           [](const std::vector<uint8_t>& bytes, const AssetLoadContext& ctx) {
                               return AssetPtr(Texture::Decode(bytes, ctx.path));
                           });
    AssetLoaders::Register(".atlas.xml", AssetKind::Atlas,
                           [](const std::vector<uint8_t>& bytes, const AssetLoadContext& ctx) {
                               return AssetPtr(Atlas::Parse(bytes, ctx));
                           });
    AssetLoaders::Register(".ttf", AssetKind::Font,
                           [](const std::vector<uint8_t>& bytes, const AssetLoadContext& ctx) {
                               // FromTtf takes its vector by value, so the font gets its own copy
                               // of the bytes; SDL_ttf goes on reading from that memory while the
                               // font is open.
                               return AssetPtr(Font::FromTtf(bytes, ctx.path));
                           });
    AssetLoaders::Register(".mat.xml", AssetKind::Material,
                           [](const std::vector<uint8_t>& bytes, const AssetLoadContext& ctx) {
                               return AssetPtr(Material::Parse(bytes, ctx));
                           });
}

namespace {
const bool kRegistered = (RegisterRenderAssetLoaders(), true);
}
