// Where TableManager finds the table templates of a folder ("Common/XML/",
// "XmlConvert/"): the one place that knows how folders are looked up.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"

class TableTemplates {
public:
    // Every template object of the folder, in load order; empty when none.
    static std::vector<AssetPtr> Find(const std::string& folder);
};
