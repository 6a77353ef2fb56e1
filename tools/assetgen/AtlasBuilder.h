// Collects the sprites of one atlas, packs them (AtlasPacker), composes the
// texture with 1 px extruded edges and writes "<Name>.png" and
// "<Name>.atlas.xml" into the atlas's resource folder.
#pragma once

#include <string>
#include <vector>

#include "tools/assetgen/AtlasXml.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

struct SliceBorder {
    int left = 0, right = 0, top = 0, bottom = 0;
    static SliceBorder All(int b) { return {b, b, b, b}; }
};

class AtlasBuilder {
  public:
    AtlasBuilder(std::string folder, std::string name) : _folder(std::move(folder)), _name(std::move(name)) {}

    void Add(const std::string& spriteName, Canvas canvas, SliceBorder border = {});

    const std::string& folder() const { return _folder; }
    const std::string& name() const { return _name; }
    size_t size() const { return _sprites.size(); }
    // The drawing of a sprite already added, or null.
    const Canvas* Find(const std::string& spriteName) const;

    // Packs and writes under assetsRoot/folder. False on failure (logged).
    bool Write(const std::string& assetsRoot);
    // A preview sheet of every sprite on a checkerboard with its name.
    bool WriteContactSheet(const std::string& path) const;

  private:
    struct Entry {
        std::string name;
        Canvas canvas;
        SliceBorder border;
    };
    std::string _folder;
    std::string _name;
    std::vector<Entry> _sprites;
};

}  // namespace assetgen
