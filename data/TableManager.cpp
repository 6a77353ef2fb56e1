/*
 * Loads table templates folder by folder and keeps the resulting tables for lookup by class name.
 * LoadFolder filters templates by language and passes the rest to LoadPrefabData, which
 * instantiates each under the manager's object, reads its rows and registers it. Once the title
 * folder is complete, LoadData runs the global pass over all registered tables. Tables stay
 * registered until ClearData, which must come before loading the same folder again, because a
 * repeated class stops the load.
 */
#include "data/TableManager.h"

#include "data/ResManager.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "engine/Services.h"
#include "engine/TypeRegistry.h"
#include "framework/base/Option.h"

QD_REGISTER_COMPONENT(TableManager)

TableManager* TableManager::Instance() {
    return Services::Get<TableManager>();
}

void TableManager::ClearData() {
    TableManager* m = Services::Find<TableManager>();
    if (!m) return;
    GameObject* o = m->gameObject();
    // Detaching is what lowers childCount, so the loop ends without relying on when Destroy takes
    // effect.
    while (o->childCount() > 0) {
        GameObject* child = o->GetChild(o->childCount() - 1);
        child->SetParent(nullptr);  // detached first, so nothing finds it under the manager any more
        GameObject::Destroy(child);
    }
    m->_data.clear();
    m->_isLoaded = false;
}

const std::string& TableManager::SetLanguage() {
    const Option::Language language = Option::GetLanguage();
    if (language == Option::Language::Korean || language == Option::Language::Unknown)
        _language.clear();
    else
        _language = "_" + std::string(Option::Name(language));
    return _language;
}

bool TableManager::IsLanguageCheck(std::string_view name) const {
    if (name.find("Language") == std::string_view::npos) return false;
    // The prefix goes first because its underscore would otherwise be taken for the start of the
    // language suffix. With the language "_English", "Prefab_LanguageTable_English" is cut to
    // "_English" and loads, while a name without a suffix is left out.
    if (name.find("Prefab_") != std::string_view::npos) name.remove_prefix(7);
    const size_t underscore = name.find('_');
    if (underscore == std::string_view::npos) return !_language.empty();
    return name.substr(underscore) != _language;
}

bool TableManager::LoadFolder(const std::string& folder) {
    // Read again for each folder, so a changed language setting applies from the next load.
    SetLanguage();
    for (const AssetPtr& tmpl : ResManager::GetAll(folder, AssetKind::Template)) {
        if (IsLanguageCheck(tmpl->name())) continue;
        if (!LoadPrefabData(tmpl)) {
            Log::Error("TableManager: the load of " + folder + " stopped at " + tmpl->path());
            return false;
        }
    }
    return true;
}

bool TableManager::LoadCommonData() {
    return LoadFolder(kCommonFolder);
}

bool TableManager::LoadData() {
    if (!LoadFolder(kTitleFolder)) return false;
    // Runs after the whole folder is in, so a table can use any other one here. It also covers
    // tables registered by LoadCommonData.
    CalcGlobalData();
    _isLoaded = true;
    return true;
}

void TableManager::CalcGlobalData() {
    // Over a copy: a table's GlobalCalcData may load another table.
    const auto tables = _data;
    for (const auto& entry : tables)
        if (TableBase* t = entry.second.Get()) t->GlobalCalcData();
}

bool TableManager::LoadPrefabData(const AssetPtr& tmpl) {
    if (!tmpl) return true;
    GameObject* o = Instantiate(tmpl, gameObject());
    if (!o) return true;  // not a template; Instantiate logged it
    TableBase* table = o->GetComponent<TableBase>();
    if (!table) {
        GameObject::Destroy(o);
        return true;
    }
    const std::string className = table->TypeName();
    // The class is known only from the instantiated component, so a duplicate is found after the
    // object exists and that object has to be destroyed again.
    for (const auto& entry : _data)
        if (entry.first == className) {
            Log::Error("TableManager: a table " + className + " is registered already; " + tmpl->path() +
                       " is not loaded");
            GameObject::Destroy(o);
            return false;
        }
    // The rows must be in before CalcData works on them. The result does not decide registration:
    // a table whose rows failed is logged by LoadRows and still registered.
    table->LoadRows();
    Log::Normal(className);
    table->CalcData();
    _data.emplace_back(className, Handle<TableBase>(table));
    return true;
}

std::vector<std::string> TableManager::TableNames() const {
    std::vector<std::string> names;
    for (const auto& entry : _data) names.push_back(entry.first);
    return names;
}

std::string TableManager::String(int /*id*/) {
    return "";
}
std::string TableManager::CommonString(int /*id*/) {
    return "";
}
std::string TableManager::GameConfig(const std::string& /*id*/) {
    return "";
}
