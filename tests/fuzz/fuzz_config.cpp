// Configuration documents (environment, connection, partial connection) as
// downloaded: parsed into their dictionaries and looked up.
#include "data/Config.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFuzzMaxInput) return 0;
    FuzzEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Config::InitEnvironmentConfig(text);
    Config::InitConnectConfig(text);
    Config::InitParticialConnectConfig(text);
    for (const char* key : {"", "ServerUrl", "Environment"}) {
        Config::GetEnvironmentConfig(key);
        Config::GetConnectConfig(key);
    }
    return 0;
}
