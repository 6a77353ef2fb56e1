// The content hash of downloaded bundles: MD5 of the bytes as 32 lower-case
// hexadecimal digits, the form the manifest lists. "" when it cannot be made.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ContentHash {

std::string Md5Hex(std::string_view bytes);
std::string Md5Hex(const std::vector<uint8_t>& bytes);
// The hash of a file read in pieces; "" when it cannot be read.
std::string Md5HexOfFile(const std::string& path);
// Hashes compared without regard to case.
bool Same(std::string_view a, std::string_view b);

}  // namespace ContentHash
