// A template object (".prefab.xml"): the parsed object tree, built into live
// objects by Instantiate (engine/Instantiate.h). The document's root element is
// the template's root <Object>; see docs/templates.md for the format.
#pragma once

#include <pugixml.hpp>

#include "engine/assets/Asset.h"

class TemplateAsset : public Asset {
  public:
    static constexpr AssetKind kKind = AssetKind::Template;
    AssetKind kind() const override { return kKind; }
    pugi::xml_node root() const { return _doc.child("Object"); }
    pugi::xml_document& document() { return _doc; }

    // Parses a template document; null (logged) when it is not one.
    static std::shared_ptr<TemplateAsset> Parse(const std::vector<uint8_t>& bytes, const std::string& source);

  private:
    pugi::xml_document _doc;
};
