// The atlas description file "<Name>.atlas.xml" next to "<Name>.png":
//   <Atlas texture="Name.png" width="W" height="H">
//     <Sprite name="..." x="0" y="0" width="80" height="80" left="0" right="0" top="0" bottom="0"/>
//   </Atlas>
// x and y count from the top-left of the texture; left/right/top/bottom are
// nine-slice borders in pixels (0 for none). Header-only for the tests.
#pragma once

#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace assetgen {

struct AtlasSprite {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int left = 0, right = 0, top = 0, bottom = 0;
};

struct AtlasDescription {
    std::string texture;
    int width = 0;
    int height = 0;
    std::vector<AtlasSprite> sprites;
};

class AtlasXml {
  public:
    static std::string Write(const AtlasDescription& atlas) {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("Atlas");
        root.append_attribute("texture") = atlas.texture.c_str();
        root.append_attribute("width") = atlas.width;
        root.append_attribute("height") = atlas.height;
        for (const AtlasSprite& s : atlas.sprites) {
            pugi::xml_node n = root.append_child("Sprite");
            n.append_attribute("name") = s.name.c_str();
            n.append_attribute("x") = s.x;
            n.append_attribute("y") = s.y;
            n.append_attribute("width") = s.width;
            n.append_attribute("height") = s.height;
            n.append_attribute("left") = s.left;
            n.append_attribute("right") = s.right;
            n.append_attribute("top") = s.top;
            n.append_attribute("bottom") = s.bottom;
        }
        std::ostringstream out;
        doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        return out.str();
    }

    // False (with `error` filled) when the text is not a well-formed atlas.
    static bool Read(const std::string& text, AtlasDescription& out, std::string* error = nullptr) {
        pugi::xml_document doc;
        pugi::xml_parse_result parsed = doc.load_string(text.c_str());
        if (!parsed) {
            if (error) *error = parsed.description();
            return false;
        }
        pugi::xml_node root = doc.child("Atlas");
        if (!root) {
            if (error) *error = "no Atlas element";
            return false;
        }
        out = {};
        out.texture = root.attribute("texture").as_string();
        out.width = root.attribute("width").as_int();
        out.height = root.attribute("height").as_int();
        for (pugi::xml_node n : root.children("Sprite")) {
            AtlasSprite s;
            s.name = n.attribute("name").as_string();
            s.x = n.attribute("x").as_int();
            s.y = n.attribute("y").as_int();
            s.width = n.attribute("width").as_int();
            s.height = n.attribute("height").as_int();
            s.left = n.attribute("left").as_int();
            s.right = n.attribute("right").as_int();
            s.top = n.attribute("top").as_int();
            s.bottom = n.attribute("bottom").as_int();
            out.sprites.push_back(s);
        }
        return true;
    }
};

}  // namespace assetgen
