/*
 * Turns the bytes of a ".prefab.xml" file into a template asset and builds the form of it that
 * instances use. The loader registered during static initialization calls Parse, which hands out
 * an asset only after the XML, root and depth checks pass. form() then works from the document
 * held in that asset.
 */
#include "engine/assets/TemplateAsset.h"

#include "engine/Debug.h"
#include "engine/TemplateForm.h"
#include "engine/XmlDepth.h"

std::shared_ptr<TemplateAsset> TemplateAsset::Parse(const std::vector<uint8_t>& bytes,
                                                    const std::string& source) {
    auto asset = std::make_shared<TemplateAsset>();
    pugi::xml_parse_result r = asset->_doc.load_buffer(bytes.data(), bytes.size());
    if (!r) {
        Debug::LogError("Template " + source + " is not valid XML: " + r.description());
        return nullptr;
    }
    if (!asset->root()) {
        Debug::LogError("Template " + source + " has no root <Object>");
        return nullptr;
    }
    if (XmlDepth(asset->_doc) > kMaxObjectDepth) {
        Debug::LogError("Template " + source + " nests deeper than " + std::to_string(kMaxObjectDepth) +
                        " levels; refused");
        return nullptr;
    }
    return asset;
}

std::shared_ptr<TemplateForm> TemplateAsset::form() {
    // Built once and shared by later callers, until document() drops it and the next call builds a
    // new one.
    if (!_form) {
        // An asset without a path, such as one made in code, is labelled "template" instead.
        const std::string source = path().empty() ? std::string("template") : path() + ".prefab.xml";
        _form = std::make_shared<TemplateForm>(root(), source, name());
    }
    return _form;
}

namespace {
const bool registered = [] {
    AssetLoaders::Register(".prefab.xml", AssetKind::Template,
                           [](const std::vector<uint8_t>& bytes, const AssetLoadContext& ctx) -> AssetPtr {
                               return TemplateAsset::Parse(bytes, ctx.path + ctx.ending);
                           });
    return true;
}();
}  // namespace
