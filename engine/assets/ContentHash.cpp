/*
 * Computes MD5 through OpenSSL's EVP interface, for bytes in memory or a file read in 64 KiB
 * pieces. Both feed a Digest, whose failures end as an empty string, and Same treats an empty hash
 * as unequal to everything.
 */
#include "engine/assets/ContentHash.h"

#include <openssl/evp.h>

#include <cctype>
#include <fstream>
#include <memory>

namespace {

// Owns the context for one hash. `ok` latches the first failure, so callers need not check each
// Add; Hex finalises the context and is therefore called once, last.
struct Digest {
    Digest() : ctx(EVP_MD_CTX_new()) { ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1; }
    ~Digest() { EVP_MD_CTX_free(ctx); }
    void Add(const void* data, size_t size) { ok = ok && EVP_DigestUpdate(ctx, data, size) == 1; }
    std::string Hex() {
        unsigned char out[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!ok || EVP_DigestFinal_ex(ctx, out, &length) != 1) return "";
        static const char* digits = "0123456789abcdef";
        std::string hex;
        for (unsigned int i = 0; i < length; ++i) {
            // High half first: byte 0x6f becomes "6f".
            hex += digits[out[i] >> 4];
            hex += digits[out[i] & 15];
        }
        return hex;
    }
    EVP_MD_CTX* ctx;
    bool ok = false;
};

}  // namespace

namespace ContentHash {

std::string Md5Hex(std::string_view bytes) {
    Digest d;
    d.Add(bytes.data(), bytes.size());
    return d.Hex();
}

std::string Md5Hex(const std::vector<uint8_t>& bytes) {
    return Md5Hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Md5HexOfFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    Digest d;
    auto buffer = std::make_unique<char[]>(1 << 16);
    while (in) {
        in.read(buffer.get(), 1 << 16);
        // The last read usually comes up short and sets the fail state, yet gcount still counts
        // its bytes: 70000 bytes arrive as 65536 and then 4464.
        if (in.gcount() > 0) d.Add(buffer.get(), static_cast<size_t>(in.gcount()));
    }
    // Tells a read error from the normal end of file, so a partial hash is not returned.
    if (in.bad()) return "";
    return d.Hex();
}

bool Same(std::string_view a, std::string_view b) {
    if (a.size() != b.size() || a.empty()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace ContentHash
