// A template object (".prefab.xml"): the parsed object tree, built into live
// objects by Instantiate (engine/Instantiate.h). The document's root element is
// the template's root <Object>; see docs/templates.md for the format.
#pragma once

#include <pugixml.hpp>

#include "engine/assets/Asset.h"

class TemplateForm;

class TemplateAsset : public Asset {
  public:
    static constexpr AssetKind kKind = AssetKind::Template;
    AssetKind kind() const override { return kKind; }
    pugi::xml_node root() const { return _doc.child("Object"); }
    // Changing the document drops the parsed form made from it.
    pugi::xml_document& document() {
        _form.reset();
        return _doc;
    }
    // The parsed form that instances are made from, made on first use.
    std::shared_ptr<TemplateForm> form();

    // Parses a template document; null (logged) when it is not one.
    static std::shared_ptr<TemplateAsset> Parse(const std::vector<uint8_t>& bytes, const std::string& source);

  private:
    pugi::xml_document _doc;
    std::shared_ptr<TemplateForm> _form;
};
