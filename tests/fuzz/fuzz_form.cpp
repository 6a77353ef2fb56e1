// What a client sends the game server: a form body ("inputParam=..."), and
// the request record it decrypts to, checked for its signature.
#include <nlohmann/json.hpp>
#include <string_view>

#include "FormFields.h"
#include "network/RecordSignature.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kFuzzMaxInput) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)FormFields::Get(text, "inputParam");
    (void)FormFields::Get(text, "");
    (void)FormFields::Decode(text);
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (!record.is_discarded()) {
        (void)RecordSignature::Verify(record, "secret");
        (void)RecordSignature::Mac(record, "secret");
    }
    return 0;
}
