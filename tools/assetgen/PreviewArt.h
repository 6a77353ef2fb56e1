// A mock game screen built from the generated sprites, written only with
// --sheets, to judge how the pieces look together at their real size.
#pragma once

#include <string>

#include "tools/assetgen/AtlasBuilder.h"

namespace assetgen {

class PreviewArt {
  public:
    static bool WriteGameScreen(const AtlasBuilder& blocks, const AtlasBuilder& ui, const AtlasBuilder& fx,
                                const std::string& path);
};

}  // namespace assetgen
