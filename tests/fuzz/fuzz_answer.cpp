// Answers of the game server as the transport decodes them: unwrapped,
// decrypted, parsed and read into the acknowledge records. The first byte
// picks the form: 0 the body as it came (almost never decrypts), else the
// rest encrypted with the fuzz key and quoted first, so that the JSON and
// the records behind the cipher are reached too.
#include "engine/Settings.h"
#include "framework/base/Crypto.h"
#include "network/AckParam.h"
#include "network/WWWRequest.h"
#include "services/LeaderboardDailyAck.h"
#include "services/LeaderboardSubmitAck.h"
#include "tests/fuzz/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > kFuzzMaxInput) return 0;
    FuzzEngine();
    static const std::string key = "fuzz-key-0123456789abcdef0123456";  // 32 characters
    Settings::Set("crypto.aesKey", key, true);
    std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] != 0) body = "\"" + Crypto::AES::Encrypt(body) + "\"";
    const std::optional<std::string> text = WWWRequest::UnwrapAnswer(body, key);
    if (!text) return 0;
    const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return 0;
    AckParam ack;
    ack.FromJson(json);
    LeaderboardSubmitAck submit;
    submit.FromJson(json);
    LeaderboardDailyAck daily;  // a list from the server, cut to its top 10
    daily.FromJson(json);
    (void)ack.Dump();
    return 0;
}
