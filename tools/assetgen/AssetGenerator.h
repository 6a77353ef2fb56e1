// Runs every part of the generator in a fixed order.
#pragma once

#include <string>

namespace assetgen {

class AtlasBuilder;

class AssetGenerator {
  public:
    AssetGenerator(std::string assetsRoot, std::string sheetsDir)
        : _assets(std::move(assetsRoot)), _sheets(std::move(sheetsDir)) {}

    bool Run();

  private:
    bool WriteAtlas(AtlasBuilder& atlas);

    std::string _assets;
    std::string _sheets;
};

}  // namespace assetgen
