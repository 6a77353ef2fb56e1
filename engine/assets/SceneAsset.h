// A scene file (".scene.xml"): <Scene> holding the scene's root <Object>s.
#pragma once

#include <pugixml.hpp>

#include "engine/assets/Asset.h"

class SceneAsset : public Asset {
  public:
    static constexpr AssetKind kKind = AssetKind::Scene;
    AssetKind kind() const override { return kKind; }
    pugi::xml_node root() const { return _doc.child("Scene"); }

    static std::shared_ptr<SceneAsset> Parse(const std::vector<uint8_t>& bytes, const std::string& source);

  private:
    pugi::xml_document _doc;
};
