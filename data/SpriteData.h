// A sprite named by a table row: the atlas template (folder and name) and the
// sprite inside it.
#pragma once

#include <string>

class SpriteData {
public:
    std::string _folder;
    std::string _atlas;
    std::string _image;
    bool IsActive() const { return !_image.empty(); }
};
