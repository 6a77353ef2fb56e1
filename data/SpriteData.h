// A sprite named by resource folder, atlas and sprite name.
#pragma once

#include <string>

class SpriteData {
  public:
    std::string _folder;
    std::string _atlas;
    std::string _image;
    bool IsActive() const { return !_image.empty(); }
};
