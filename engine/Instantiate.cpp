/*
 * Makes new scene objects from template assets or live objects, and turns a live object back into
 * XML text. Both asset overloads end in ObjectTreeBuilder::Build, while the live overload uses
 * Clone and SaveTemplate uses Write.
 */
#include "engine/Instantiate.h"

#include <sstream>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ObjectTreeBuilder.h"
#include "engine/assets/TemplateAsset.h"

GameObject* Instantiate(const std::shared_ptr<TemplateAsset>& tmpl, GameObject* parent) {
    if (!tmpl || !tmpl->root()) {
        Debug::LogWarning("Instantiate of a missing template");
        return nullptr;
    }
    const std::string source = tmpl->path().empty() ? std::string("template") : tmpl->path() + ".prefab.xml";
    auto roots = ObjectTreeBuilder::Build({tmpl->root()}, parent, source, false, tmpl->name());
    return roots.empty() ? nullptr : roots.front();
}

GameObject* Instantiate(const AssetPtr& tmpl, GameObject* parent) {
    // Tests the kind before the cast so that the log line can name what the asset really is. A
    // null asset skips this branch.
    if (tmpl && tmpl->kind() != AssetKind::Template) {
        Debug::LogWarning("Instantiate of " + tmpl->path() + ", which is a " + AssetKindName(tmpl->kind()) +
                          ", not a template");
        return nullptr;
    }
    return Instantiate(AssetCast<TemplateAsset>(tmpl), parent);
}

GameObject* Instantiate(GameObject* live, GameObject* parent) {
    return ObjectTreeBuilder::Clone(live, parent);
}

std::string SaveTemplate(GameObject* live) {
    pugi::xml_document doc;
    ObjectTreeBuilder::Write(live, doc);
    std::ostringstream out;
    doc.save(out, "  ");
    return out.str();
}
