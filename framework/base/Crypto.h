// Text cipher shared with the game server: AES-256-ECB with PKCS#7 padding
// over the UTF-8 bytes, carried as standard Base64. The key is the
// deployment setting "crypto.aesKey" (32 ASCII characters = 256 bits).
//
// ECB is what the server protocol uses; it hides no repetition between
// 16-byte blocks, so it protects against casual reading only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

class Crypto {
  public:
    class AES {
      public:
        // The Base64 text; "" (never a valid result) with an error line
        // when no usable key is set.
        static std::string Encrypt(std::string_view toEncrypt);
        // nullopt for text that is not Base64, not whole blocks, or whose
        // padding is wrong after decryption, or without a usable key.
        static std::optional<std::string> Decrypt(std::string_view toDecrypt);
        // The same with the key given: touches no setting and logs nothing,
        // for work on a worker thread (the key read before on the main one).
        static std::optional<std::string> Decrypt(std::string_view toDecrypt, const std::string& key);
        // The setting's key (main thread), or nullopt with an error line.
        static std::optional<std::string> Key();
    };

    // Standard Base64 with "=" padding. Decoding ignores spaces and line
    // breaks and rejects anything else outside the alphabet.
    static std::string Base64Encode(std::string_view bytes);
    static std::optional<std::string> Base64Decode(std::string_view text);

    // Lower-case hexadecimal text of bytes, and of their MD5 and SHA-256
    // digests; a digest is "" with an error line when it cannot be made.
    static std::string Hex(std::string_view bytes);
    static std::string Md5Hex(std::string_view bytes);
    static std::string Sha256Hex(std::string_view bytes);
};
