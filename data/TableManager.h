// The data tables and the text and configuration lookups.
//
// One manager lives on the root object "TableManager", kept across scene
// loads. A folder load instantiates every table template of "Common/XML/" or
// "XmlConvert/" under that object, leaves out the templates of other
// languages (by the "_" + language suffix of names containing "Language"),
// reads each table's rows, runs its CalcData and registers it under its class
// name; LoadData then runs every table's GlobalCalcData. Templates are found
// through ResManager's folder lookup: the folder's bundle, else the built-in
// tree, else "ExcludeResource/".
//
// This game carries no text or configuration: String, CommonString and
// GameConfig answer "" for every id, and the typed GameConfig forms their
// default.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/TableBase.h"
#include "data/XmlNumber.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/assets/Asset.h"
#include "framework/base/Log.h"

class TableManager : public Component {
    QD_COMPONENT(TableManager)
  public:
    static constexpr const char* kCommonFolder = "Common/XML/";
    static constexpr const char* kTitleFolder = "XmlConvert/";

    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static TableManager* Instance();
    // Destroys every table; the manager, built once, stays and loads again.
    static void ClearData();

    // Reads the language setting: "" for Korean and Unknown, else "_" + its name.
    const std::string& SetLanguage();
    const std::string& GetLanguage() const { return _language; }
    // True when the template of that name belongs to another language.
    bool IsLanguageCheck(std::string_view name) const;

    // Folder loads. False (logged) when a second table of an already
    // registered class stopped the load; the rest of that folder is skipped,
    // and LoadData then neither runs GlobalCalcData nor marks the data loaded.
    bool LoadCommonData();
    bool LoadData();
    void CalcGlobalData();
    void LoadEnd() { _isLoaded = true; }
    bool isLoaded() const { return _isLoaded; }

    // Instantiates one table template and registers its table. Nothing for a
    // null asset or a template without a table; false (logged) when a table
    // of the same class is registered already.
    bool LoadPrefabData(const AssetPtr& tmpl);

    template <class T>
    static T* Get() {
        TableManager* m = Instance();
        return m ? m->GetData<T>() : nullptr;
    }
    template <class T>
    T* GetData() const {
        for (const auto& [name, table] : _data)
            if (name == T::kTypeName) return dynamic_cast<T*>(table.Get());
        return nullptr;
    }
    // Class names of the registered tables, in registration order.
    std::vector<std::string> TableNames() const;

    static std::string String(int id);
    static std::string CommonString(int id);
    static std::string GameConfig(const std::string& id);
    static int GameConfigInt(const std::string& id) { return GameConfig<int>(id, 0); }
    static short GameConfigShort(const std::string& id) { return GameConfig<short>(id, 0); }
    static Decimal GameConfigDecimal(const std::string& id) { return GameConfig<Decimal>(id, 0); }

    // The configuration value as T, or the default when there is none or it
    // does not convert.
    template <class T>
    static T GameConfig(const std::string& key, T defaultValue) {
        return ConvertConfig<T>(key, GameConfig(key), std::move(defaultValue));
    }
    static std::string GameConfig(const std::string& key, const char* defaultValue) {
        return GameConfig<std::string>(key, defaultValue);
    }

    // The conversion of GameConfig<T>: blank text gives the default; numeric T
    // parse the text as a decimal ("no Numberic {key} - {type}" and the
    // default when it is none or does not fit).
    template <class T>
    static T ConvertConfig(const std::string& key, const std::string& text, T defaultValue);

    // The type names the conversion error names.
    template <class T>
    static const char* ConfigTypeName();

  private:
    bool LoadFolder(const std::string& folder);

    bool _isLoaded = false;
    std::vector<std::pair<std::string, Handle<TableBase>>> _data;  // registration order
    std::string _language;
};

template <class T>
const char* TableManager::ConfigTypeName() {
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, short>)
        return "short";
    else if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, long>)
        return "long";
    else if constexpr (std::is_same_v<T, long long>)
        return "long long";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else
        return "number";
}

template <class T>
T TableManager::ConvertConfig(const std::string& key, const std::string& text, T defaultValue) {
    if (text.find_first_not_of(" \t\r\n\v\f") == std::string::npos) return defaultValue;
    if constexpr (std::is_same_v<T, std::string>) {
        return text;
    } else {
        static_assert(std::is_arithmetic_v<T>, "GameConfig converts to strings and numbers");
        std::optional<Decimal> d = XmlNumber::ParseDecimal(text);
        std::optional<T> v = d ? XmlNumber::DecimalTo<T>(*d) : std::nullopt;
        if (!v) {
            Log::Error(::Format("no Numberic {0} - {1}", key, ConfigTypeName<T>()));
            return defaultValue;
        }
        return *v;
    }
}
