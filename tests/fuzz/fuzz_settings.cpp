// settings.xml of the data folder over the built-in one; then every kind of read.
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "engine/Settings.h"
#include "tests/fuzz/FuzzEngine.h"

namespace {
// Writes the input as settings.xml into a folder made once per process, loads the settings from
// there and reads four keys through each kind of getter. Every input overwrites the same file.
std::string Folder() {
    static std::string folder = [] {
        char pattern[] = "/dev/shm/quadrop-fuzz-settings-XXXXXX";
        const char* made = mkdtemp(pattern);
        return std::string(made ? made : "/tmp");
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFuzzMaxInput) return 0;
    FuzzEngine();
    const std::string file = Folder() + "/settings.xml";
    {
        // The inner scope closes the stream, so the bytes are flushed to the file before Load
        // reads it.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Settings::Load(Folder(), "");
    for (const char* key : {"a", "ads.desktop.seconds", "store.productId", "userData.keys"}) {
        Settings::Get(key);
        Settings::GetInt(key, 1);
        // This form also takes bounds, here 0 to 10, besides the default of 1.
        Settings::GetInt(key, 1, 0, 10);
        Settings::GetFloat(key, 1.0f);
        Settings::GetFloat(key, 1.0f, 0.0f, 10.0f);
        Settings::GetBool(key);
        Settings::GetList(key);
        Settings::IsSecret(key);
    }
    return 0;
}
