/*
 * Computes a keyed digest over a JSON record and stores it inside that same record. Sign and
 * Verify both go through Mac, which drops the digest member before writing the text, so the value
 * is the same whether or not the record already carries one. No state is kept between calls.
 */
#include "network/RecordSignature.h"

#include <openssl/crypto.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <chrono>
#include <vector>

#include "framework/base/Crypto.h"

std::string RecordSignature::Mac(const nlohmann::json& record, std::string_view secret) {
    std::string text;
    if (record.is_object() && record.contains(kMac)) {
        nlohmann::json copy = record;
        copy.erase(kMac);
        // The replace handler puts a substitute character for invalid UTF-8, where dump's default
        // handler would throw.
        text = copy.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        text = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
              reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length))
        return "";
    return Crypto::Hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

bool RecordSignature::Sign(nlohmann::json& record, std::string_view secret, int64_t nowSeconds) {
    const std::string nonce = RandomHex();
    // Tested before the record is touched, so a false return leaves it as it was.
    if (nonce.empty() || !record.is_object()) return false;
    record[kStamp] = nowSeconds;
    record[kNonce] = nonce;
    record[kMac] = Mac(record, secret);
    return true;
}

bool RecordSignature::Verify(const nlohmann::json& record, std::string_view secret) {
    if (!record.is_object()) return false;
    auto it = record.find(kMac);
    if (it == record.end() || !it->is_string()) return false;
    const std::string& given = it->get_ref<const std::string&>();
    const std::string expected = Mac(record, secret);
    // An empty expected value means that HMAC failed; without this test a record whose "_mac" is
    // "" would then match. The sizes must agree first because CRYPTO_memcmp reads the given count
    // from both buffers.
    return !expected.empty() && given.size() == expected.size() &&
           CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

std::string RecordSignature::RandomHex(int bytes) {
    std::vector<unsigned char> raw(static_cast<size_t>(bytes));
    if (RAND_bytes(raw.data(), bytes) != 1) return "";
    return Crypto::Hex(std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
}

int64_t RecordSignature::NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
