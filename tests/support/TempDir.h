// A temporary folder removed with its contents when the object goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class TempDir {
public:
    TempDir() {
        // mkdtemp overwrites the X's in place, so tmpl then holds the real folder name; on failure
        // the path stays empty.
        std::string tmpl = (std::filesystem::temp_directory_path() / "quadrop-test-XXXXXX").string();
        _path = mkdtemp(tmpl.data()) ? tmpl : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        // The error code keeps a failed removal from throwing out of the destructor.
        if (!_path.empty()) std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};
