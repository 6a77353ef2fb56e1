// The one way the program reads a file whole: never throws, refuses what is
// not a regular file (a folder, a device, a pipe) and anything larger than
// the caller's cap, and says why in `error`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FileReader {
  public:
    // Caps of the kinds of files the program reads.
    static constexpr size_t kMaxAssetBytes = 64u << 20;   // textures, sounds, bundles, fonts
    static constexpr size_t kMaxTextBytes = 4u << 20;     // settings, scripts, records
    static constexpr size_t kMaxSystemBytes = 64u << 10;  // small system information files

    // False with `error` ("... is missing", "... is a folder", "... is larger
    // than N bytes", the system's reason) when the file cannot be read.
    static bool Read(const std::string& path, std::vector<uint8_t>& out, std::string& error,
                     size_t maxBytes = kMaxAssetBytes);
    static bool Read(const std::string& path, std::string& out, std::string& error,
                     size_t maxBytes = kMaxTextBytes);
    // True when `path` names a regular file (following links).
    static bool IsRegularFile(const std::string& path);
    // True when nothing at all is at `path`.
    static bool IsMissing(const std::string& path);
};
