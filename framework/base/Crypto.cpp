/*
 * Encrypts and decrypts text with AES-256 in ECB mode through OpenSSL, and offers Base64,
 * hexadecimal and digest helpers. Encrypt sends the plain bytes through Run and then Base64Encode;
 * both Decrypt overloads go the other way, Base64Decode first and Run second, and differ only in
 * where the key comes from. Failures travel as nullopt. Run and Base64Decode log nothing
 * themselves, which is what keeps the overload with a key argument silent.
 */
#include "framework/base/Crypto.h"

#include <openssl/evp.h>

#include <memory>

#include "engine/Settings.h"
#include "framework/base/Log.h"

namespace {

constexpr const char* kKeySetting = "crypto.aesKey";

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;

// The 32 key bytes, or nullopt with an error line (the key itself is never logged).
std::optional<std::string> Key() {
    std::string key = Settings::Get(kKeySetting);
    // Counted in bytes, not characters: text outside ASCII takes several bytes per character in
    // UTF-8 and reaches 32 sooner.
    if (key.size() != 32) {
        Log::Error(std::string("Crypto: setting ") + kKeySetting + " must hold 32 characters (has " +
                   std::to_string(key.size()) + ")");
        return std::nullopt;
    }
    return key;
}

// One pass for both directions, chosen by `encrypt`. The key size is checked here again because
// the Decrypt overload with a key hands over the caller's string as it is, and EVP_CipherInit_ex
// reads 32 bytes from a bare pointer.
std::optional<std::string> Run(bool encrypt, std::string_view input, const std::optional<std::string>& key) {
    if (!key || key->size() != 32) return std::nullopt;
    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key->data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_ecb(), nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // PKCS#7 adds 1 to 16 bytes, so one spare block is enough: 5 input bytes encrypt to 16, and 16
    // input bytes to 32.
    std::string out(input.size() + 16, '\0');
    int written = 0, last = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // Must follow the update and write behind its output. Encrypting, it emits the padded last
    // block; decrypting, it checks and strips the padding, so a wrong key usually fails here.
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &last) != 1) return std::nullopt;
    out.resize(static_cast<size_t>(written + last));
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::string Crypto::Base64Encode(std::string_view bytes) {
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends: 4 bytes need 4 * 2 + 1 = 9, and the resize then drops the NUL to
    // leave 8.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Crypto::Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
    if (clean.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    if (!clean.empty() && clean.back() == '=') ++padding;
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') {
        if (padding == 0) return std::nullopt;  // "x=y" style padding
        ++padding;
    }
    // Stops before the counted padding, so a "=" further forward fails the alphabet check: "A==="
    // counts two and is rejected at index 1.
    for (size_t i = 0; i < clean.size() - padding; ++i)
        if (!IsBase64Char(clean[i])) return std::nullopt;
    if (clean.empty()) return std::string();
    // "QQ==" has 4 characters, so the buffer and n are 3; taking off the padding of 2 leaves the
    // single byte "A".
    std::string out(clean.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as decoded bytes.
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

std::string Crypto::AES::Encrypt(std::string_view toEncrypt) {
    const std::optional<std::string> cipher = Run(true, toEncrypt, Key());
    if (!cipher) {
        Log::Error("Crypto: encryption failed");
        return "";
    }
    return Base64Encode(*cipher);
}

std::optional<std::string> Crypto::AES::Decrypt(std::string_view toDecrypt) {
    const std::optional<std::string> cipher = Base64Decode(toDecrypt);
    // Padding gives even an empty text one full block, so valid cipher bytes are never empty.
    if (!cipher || cipher->empty() || cipher->size() % 16 != 0) return std::nullopt;
    return Run(false, *cipher, Key());
}

std::optional<std::string> Crypto::AES::Key() {
    // The leading "::" selects the function at the top of the file; a plain Key() would call
    // itself without end.
    return ::Key();
}

std::optional<std::string> Crypto::AES::Decrypt(std::string_view toDecrypt, const std::string& key) {
    const std::optional<std::string> cipher = Base64Decode(toDecrypt);
    if (!cipher || cipher->empty() || cipher->size() % 16 != 0) return std::nullopt;
    return Run(false, *cipher, key);
}

std::string Crypto::Hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, because a negative char would shift to a negative index. 0xAF gives "a" from the
    // high half, then "f" from the low one.
    for (unsigned char b : bytes) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0xf]);
    }
    return out;
}

namespace {
std::string DigestHex(std::string_view bytes, const EVP_MD* md, const char* name) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!md || EVP_Digest(bytes.data(), bytes.size(), digest, &length, md, nullptr) != 1) {
        Log::Error(std::string("Crypto: ") + name + " is not available");
        return "";
    }
    return Crypto::Hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}
}  // namespace

std::string Crypto::Md5Hex(std::string_view bytes) {
    return DigestHex(bytes, EVP_md5(), "MD5");
}

std::string Crypto::Sha256Hex(std::string_view bytes) {
    return DigestHex(bytes, EVP_sha256(), "SHA-256");
}
