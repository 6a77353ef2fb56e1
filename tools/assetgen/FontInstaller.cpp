/*
 * Copies one source font to three file names in the Font directory. A failed copy is reported and
 * the remaining names are still tried, with false returned at the end.
 */
#include "tools/assetgen/FontInstaller.h"

#include <cstdio>
#include <filesystem>

namespace assetgen {

bool FontInstaller::WriteAll(const std::string& assetsRoot, const std::string& sourceFont) {
    namespace fs = std::filesystem;
    const char* names[] = {"SeoulNamsanCEB_Dynamic", "Japan_Dynamic", "Global_Dynamic"};
    std::error_code ec;
    fs::path dir = fs::path(assetsRoot) / "Font";
    // An error here is not checked; without the directory, the copies below fail and report it.
    fs::create_directories(dir, ec);
    bool ok = true;
    for (const char* name : names) {
        fs::path target = dir / (std::string(name) + ".ttf");
        fs::copy_file(sourceFont, target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot copy %s to %s: %s\n", sourceFont.c_str(), target.c_str(),
                         ec.message().c_str());
            ok = false;
        } else {
            std::printf("font Font/%s\n", name);
        }
    }
    return ok;
}

}  // namespace assetgen
