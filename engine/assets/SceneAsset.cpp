/*
 * Parses scene files into an asset that owns the XML document, and registers the loader for their
 * ending during static initialisation. A document passes three checks in order, namely valid XML,
 * a <Scene> element and limited depth; the first failure is logged and gives null.
 */
#include "engine/assets/SceneAsset.h"

#include "engine/Debug.h"
#include "engine/XmlDepth.h"

std::shared_ptr<SceneAsset> SceneAsset::Parse(const std::vector<uint8_t>& bytes, const std::string& source) {
    auto asset = std::make_shared<SceneAsset>();
    // Loads straight into the asset's own document, since the nodes handed out by root() are only
    // handles into it.
    pugi::xml_parse_result r = asset->_doc.load_buffer(bytes.data(), bytes.size());
    if (!r) {
        Debug::LogError("Scene " + source + " is not valid XML: " + r.description());
        return nullptr;
    }
    if (!asset->root()) {
        Debug::LogError("Scene " + source + " has no <Scene> element");
        return nullptr;
    }
    if (XmlDepth(asset->_doc) > kMaxObjectDepth) {
        Debug::LogError("Scene " + source + " nests deeper than " + std::to_string(kMaxObjectDepth) +
                        " levels; refused");
        return nullptr;
    }
    return asset;
}

namespace {
const bool registered = [] {
    AssetLoaders::Register(".scene.xml", AssetKind::Scene,
                           [](const std::vector<uint8_t>& bytes, const AssetLoadContext& ctx) -> AssetPtr {
                               return SceneAsset::Parse(bytes, ctx.path + ctx.ending);
                           });
    return true;
}();
}  // namespace
