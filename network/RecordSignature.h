// Signed request records of a player that owns its id: the record carries
// the time it was made ("_ts", seconds since 1970-01-01 UTC), a nonce used
// once ("_nonce", 32 hexadecimal digits) and "_mac", the HMAC-SHA256 under
// the player's secret of the record's JSON text without "_mac" (the JSON
// writer's compact form, members in name order), as 64 hexadecimal digits.
// The client signs, the server checks; both write the text the same way.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

class RecordSignature {
  public:
    static constexpr const char* kMac = "_mac";
    static constexpr const char* kNonce = "_nonce";
    static constexpr const char* kStamp = "_ts";

    // The MAC of the record (whatever "_mac" it holds is left out).
    static std::string Mac(const nlohmann::json& record, std::string_view secret);
    // Adds the time stamp, a fresh nonce and the MAC; false when no random
    // bytes could be had (the record is then unsigned).
    static bool Sign(nlohmann::json& record, std::string_view secret, int64_t nowSeconds);
    // True when the record's "_mac" is the MAC under `secret` (compared in constant time).
    static bool Verify(const nlohmann::json& record, std::string_view secret);
    // 32 random hexadecimal digits ("" when the system has no random bytes).
    static std::string RandomHex(int bytes = 16);
    static int64_t NowSeconds();
};
