/*
 * Builds materials from a shader name or an XML document and answers questions about their float
 * properties. Parse starts from Create, so a document without a shader gets the same default as an
 * empty name, then fills in the queue and floats.
 */
#include "engine/assets/Material.h"

#include <cstdlib>
#include <pugixml.hpp>

#include "engine/Debug.h"
#include "engine/XmlAttribute.h"

std::shared_ptr<Material> Material::Create(std::string shaderName) {
    auto m = std::make_shared<Material>();
    if (!shaderName.empty()) m->_shader = std::move(shaderName);
    return m;
}

std::shared_ptr<Material> Material::Clone() const {
    // The copy constructor duplicates the float map, so later SetFloat calls on either material
    // leave the other alone.
    auto m = std::make_shared<Material>(*this);
    return m;
}

std::shared_ptr<Material> Material::Parse(const std::vector<uint8_t>& xml, const AssetLoadContext& ctx) {
    pugi::xml_document doc;
    pugi::xml_node root;
    // The root is looked up only after a successful load, and either failure ends here.
    if (!doc.load_buffer(xml.data(), xml.size()) || !(root = doc.child("Material"))) {
        Debug::LogError("Material " + ctx.path + " is not a <Material> document");
        return nullptr;
    }
    auto m = Create(root.attribute("shader").as_string());
    const std::string file = "Material " + ctx.path;
    m->_renderQueue = XmlAttribute::Int(root, "renderQueue", 3000, 0, 10000, file, "renderQueue");
    for (pugi::xml_node f : root.children("Float")) {
        // A repeated name overwrites the earlier value, so the last one counts.
        const std::string name = f.attribute("name").as_string();
        m->SetFloat(name, XmlAttribute::Float(f, "value", 0.0f, -1e7f, 1e7f, file, "Float " + name));
    }
    return m;
}

float Material::GetFloat(const std::string& name, float fallback) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? fallback : it->second;
}

float Material::blurRadius() const {
    if (HasFloat("_Radius")) return GetFloat("_Radius");
    const char* prefix = "Blur/Blur";
    if (_shader.rfind(prefix, 0) == 0) {
        // Skips the nine characters of the prefix: "Blur/Blur5" leaves "5" and gives 5. Without a
        // leading number atof returns 0, which falls through to 3.
        float r = static_cast<float>(std::atof(_shader.c_str() + 9));
        if (r > 0) return r;
    }
    return 3.0f;
}
