// Copies DejaVu Sans Bold into "Font/" under each dynamic font name the
// resource manager asks for.
#pragma once

#include <string>

namespace assetgen {

class FontInstaller {
  public:
    static bool WriteAll(const std::string& assetsRoot, const std::string& sourceFont);
};

}  // namespace assetgen
