// Writes a zip file with libzip, for bundle tests.
#pragma once

#include <zip.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

struct ZipWriter {
    // Entries as given, also names a real tool would refuse ("../x"); true on success.
    static bool Write(const std::string& file,
                      const std::vector<std::pair<std::string, std::string>>& entries) {
        int err = 0;
        zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        if (!z) return false;
        // libzip reads the data when the archive is closed: `entries` outlives that.
        for (auto& [name, content] : entries) {
            zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
            if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
                if (src) zip_source_free(src);
                zip_discard(z);
                return false;
            }
        }
        return zip_close(z) == 0;
    }

    static std::vector<uint8_t> Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};
