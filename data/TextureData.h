// A texture named by a table row (folder and name).
#pragma once

#include <string>

class TextureData {
public:
    std::string _folder;
    std::string _texture;
};
