// Numbers read from the attributes of resource files, checked where they are
// read: a value that is not a number, not finite or outside its field's range
// takes the field's default, with a warning naming the file and the field.
#pragma once

#include <pugixml.hpp>
#include <string>

class XmlAttribute {
  public:
    // `file` and `field` name the value in the warning ("InGame/UI atlas", "Sprite a width").
    static int Int(const pugi::xml_node& node, const char* name, int defaultValue, int min, int max,
                   const std::string& file, const std::string& field);
    static float Float(const pugi::xml_node& node, const char* name, float defaultValue, float min, float max,
                       const std::string& file, const std::string& field);
};
