// A fresh folder under /tmp for one test, removed with everything in it.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quadrop-test-XXXXXX").string();
        // On success made points into pattern, so the name is copied before that buffer goes; on
        // failure the path stays empty.
        if (char* made = mkdtemp(pattern.data())) _path = made;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return _path; }
    // Joining with an absolute name yields that name alone, so pass relative ones.
    std::string file(const std::string& name) const { return (std::filesystem::path(_path) / name).string(); }

  private:
    std::string _path;
};
