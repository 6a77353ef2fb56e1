// A text file of the resource tree (".txt", ".xml"): its bytes and its text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

class TextAsset : public Asset {
  public:
    static constexpr AssetKind kKind = AssetKind::Text;
    explicit TextAsset(std::vector<uint8_t> bytes)
        : _bytes(std::move(bytes)), _text(_bytes.begin(), _bytes.end()) {}
    AssetKind kind() const override { return kKind; }
    const std::vector<uint8_t>& bytes() const { return _bytes; }
    const std::string& text() const { return _text; }

  private:
    std::vector<uint8_t> _bytes;
    std::string _text;
};
