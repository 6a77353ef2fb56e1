// Sets a component's fields from the attributes of its <Component> element.
// A field without an attribute keeps its value; a value that does not parse is
// logged and leaves the field as it was.
#pragma once

#include <optional>
#include <pugixml.hpp>

#include "engine/FieldArchive.h"
#include "engine/ObjectTree.h"

class XmlFieldReader : public FieldArchive {
  public:
    XmlFieldReader(pugi::xml_node element, const ObjectTreeContext& context)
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

  protected:
    void OutOfRange(const char* name, const std::string& value, const std::string& range) override;

  private:
    bool Attr(const char* name, std::string_view& out) const;
    pugi::xml_node List(const char* name) const;
    void Bad(const char* name, std::string_view value) const;
    GameObject* ObjectRef(const char* name, std::string_view text) const;

    pugi::xml_node _element;
    const ObjectTreeContext& _context;
};
