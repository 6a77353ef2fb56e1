// A texture named by resource folder and name.
#pragma once

#include <string>

class TextureData {
  public:
    std::string _folder;
    std::string _texture;
};
