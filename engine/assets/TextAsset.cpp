/*
 * Registers one loader for ".txt" and ".xml" that stores the bytes as they are, without parsing or
 * checking them.
 */
#include "engine/assets/TextAsset.h"

namespace {
AssetPtr LoadText(const std::vector<uint8_t>& bytes, const AssetLoadContext&) {
    return std::make_shared<TextAsset>(bytes);
}
const bool registered = [] {
    AssetLoaders::Register(".txt", AssetKind::Text, LoadText);
    AssetLoaders::Register(".xml", AssetKind::Text, LoadText);
    return true;
}();
}  // namespace
