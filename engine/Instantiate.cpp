/*
 * Makes live trees from template assets or from other live objects, and writes a live object out
 * as XML text. The asset overloads check their argument, log a warning and return null when it is
 * unusable, then leave the building to the template's form; cloning and writing go straight to
 * ObjectTreeBuilder.
 */
#include "engine/Instantiate.h"

#include <sstream>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/ObjectTreeBuilder.h"
#include "engine/TemplateForm.h"
#include "engine/assets/TemplateAsset.h"

GameObject* Instantiate(const std::shared_ptr<TemplateAsset>& tmpl, GameObject* parent) {
    if (!tmpl || !tmpl->root()) {
        Debug::LogWarning("Instantiate of a missing template");
        return nullptr;
    }
    // Held while the instance is made: a component's Awake may drop the last
    // other reference to the asset.
    const std::shared_ptr<TemplateForm> form = tmpl->form();
    return form->Instantiate(parent);
}

GameObject* Instantiate(const AssetPtr& tmpl, GameObject* parent) {
    // A null pointer skips this check, since its kind cannot be asked; only an asset of another
    // kind is refused here.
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
