#include "data/TableTemplates.h"

#include "engine/assets/AssetDatabase.h"

// The built-in tree, then its "ExcludeResource/" twin, as the folder lookup of
// the resource manager does after the bundles.
std::vector<AssetPtr> TableTemplates::Find(const std::string& folder) {
    AssetDatabase& db = AssetDatabase::Current();
    std::vector<AssetPtr> found = db.LoadFolder(folder, AssetKind::Template);
    if (found.empty()) found = db.LoadFolder(AssetDatabase::kExcludeTree + folder, AssetKind::Template);
    return found;
}
