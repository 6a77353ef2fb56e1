// Writes a component's fields as attributes of its <Component> element, in the
// forms XmlFieldReader reads back. In file mode a reference to an object outside
// the written tree cannot be expressed: it is logged and written as none.
#pragma once

#include <pugixml.hpp>

#include "engine/FieldArchive.h"
#include "engine/ObjectTree.h"

class XmlFieldWriter : public FieldArchive {
  public:
    XmlFieldWriter(pugi::xml_node element, ObjectTreeContext& context)
        : _element(element), _context(context) {}

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, glm::vec2& v) override;
    void Field(const char* name, glm::vec3& v) override;
    void Field(const char* name, glm::vec4& v) override;
    void Field(const char* name, std::vector<int>& v) override;
    void Field(const char* name, std::vector<float>& v) override;
    void Field(const char* name, std::vector<std::string>& v) override;
    void Field(const char* name, AssetRef& v) override;
    void Field(const char* name, Handle<GameObject>& v) override;
    void Field(const char* name, std::vector<Handle<GameObject>>& v) override;
    void ComponentField(const char* name, ObjectId& id, const char* typeName) override;
    using FieldArchive::Field;

  private:
    void Set(const char* name, const std::string& value);
    pugi::xml_node List(const char* name);
    std::string ObjectRef(const char* name, ObjectId id) const;

    pugi::xml_node _element;
    ObjectTreeContext& _context;
};
