/*
 * Checks AES encryption to Base64 text and back against known results, and checks the Base64
 * functions alone. The fixture puts a test key in the settings before each test and clears the
 * settings afterwards, so a test can also remove or replace the key midway. RawBlock goes round
 * Crypto::AES and encrypts a block with no padding added, which lets the tests hand Decrypt a
 * well-formed block whose padding bytes are wrong. Failed decryption is expected as an empty
 * optional, which differs from a decrypted empty text.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "engine/Settings.h"
#include "framework/base/Crypto.h"
#include "tests/support/LogCapture.h"

namespace {

// Thirty-two characters, used as raw bytes, make the 256-bit key that RawBlock's cipher needs.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

class CryptoTest : public ::testing::Test {
  protected:
    void SetUp() override { Settings::Set("crypto.aesKey", kKey, true); }
    void TearDown() override { Settings::Reset(); }
};

// One raw AES block under the test key, without padding, as Base64.
std::string RawBlock(const unsigned char (&block)[16]) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, reinterpret_cast<const unsigned char*>(kKey),
                       nullptr);
    // With padding left on, OpenSSL would append a full, correct padding block after these 16
    // bytes, and the bad padding inside the block would go untested.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    unsigned char out[32];
    int n = 0, last = 0;
    EVP_EncryptUpdate(ctx, out, &n, block, 16);
    // With padding off and one whole block given, nothing is left to write, so last stays 0 and
    // the result is 16 bytes.
    EVP_EncryptFinal_ex(ctx, out + n, &last);
    EVP_CIPHER_CTX_free(ctx);
    return Crypto::Base64Encode(std::string(reinterpret_cast<char*>(out), n + last));
}

}  // namespace

TEST_F(CryptoTest, MatchesTheStandardCipher) {
    // Expected values from `openssl enc -aes-256-ecb` with the same key.
    EXPECT_EQ(Crypto::AES::Encrypt(""), "iqNiQf3o3wVNwyXGxpW4ng==");
    EXPECT_EQ(Crypto::AES::Encrypt("hello"), "pZwJZBLuy3mDACEQT4YTBw==");
    // The 43 bytes are padded by 5 to 48, three blocks, which give 64 Base64 characters with no
    // "=".
    EXPECT_EQ(Crypto::AES::Encrypt("The quick brown fox jumps over the lazy dog"),
              "CL2ZldA87sh54m7/DdrBEiVndOIqZkzGaf5egI3trYwEIzl2DA//tEmdU1lWv+k9");
}

TEST_F(CryptoTest, EmptyTextIsOnePaddedBlock) {
    const std::string encrypted = Crypto::AES::Encrypt("");
    // One block is 16 bytes: five groups of three and one byte over, so six groups of four
    // characters, the last ending in "==".
    EXPECT_EQ(encrypted.size(), 24u);
    EXPECT_EQ(encrypted.substr(22), "==");
    EXPECT_EQ(Crypto::AES::Decrypt(encrypted), std::optional<std::string>(""));
}

TEST_F(CryptoTest, RoundTripsAnyText) {
    // The lengths 15, 16 and 17 surround the block size: 15 takes one padding byte, 16 takes a
    // whole extra block and 17 takes 15 bytes. The text with a nul needs its explicit length, or
    // it would end after "nul".
    const std::string texts[] = {
        "a",
        "exactly 15 byte",
        "exactly 16 bytes",
        "exactly 17 bytes!",
        "한국어 텍스트",
        "日本語のテキスト",
        "emoji 🎮🧩",
        std::string("nul\0inside", 10),
        std::string(1000, 'z'),
        R"({"userId":12,"name":"O'Brien \"the\" best"})",
    };
    for (const std::string& text : texts) {
        const std::string encrypted = Crypto::AES::Encrypt(text);
        EXPECT_EQ(encrypted.size() % 4, 0u);
        EXPECT_EQ(Crypto::AES::Decrypt(encrypted), std::optional<std::string>(text)) << text;
    }
}

TEST_F(CryptoTest, BadInputFailsCleanly) {
    // The last byte of the final block gives the padding length, which must be from 1 to 16. The
    // first block says 0 and the second 17; the third says 3, but one of its last three bytes is
    // 2.
    const unsigned char zeroPad[16] = {'p', 'a', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const unsigned char tooLongPad[16] = {'p', 'a', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 17};
    const unsigned char mixedPad[16] = {'p', 'a', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 2, 3};
    const std::string bad[] = {
        "",
        "not base64!",
        "abc",
        "====",
        "QQ=A",
        "QUJD",                     // valid Base64, 3 bytes: not whole blocks
        "iqNiQf3o3wVNwyXGxpW4ng=",  // one padding character missing
        "iqNiQf3o3wVNwyXGxpW4ng==iqNiQf3o3wVNwyXGxpW4ng==",
        RawBlock(zeroPad),
        RawBlock(tooLongPad),
        RawBlock(mixedPad),
    };
    // The empty string is in the list because even an empty text encrypts to one block, so no
    // ciphertext is empty.
    for (const std::string& text : bad) EXPECT_FALSE(Crypto::AES::Decrypt(text).has_value()) << text;
    // Line breaks and spaces in Base64 are tolerated.
    EXPECT_EQ(Crypto::AES::Decrypt("pZwJZBLuy3mD\r\nACEQT4YTBw==\n"), std::optional<std::string>("hello"));
}

TEST_F(CryptoTest, MissingKeyIsReportedWithoutCrashing) {
    // Takes away the key that SetUp stored.
    Settings::Reset();
    LogCapture capture;
    EXPECT_EQ(Crypto::AES::Encrypt("hello"), "");
    EXPECT_FALSE(Crypto::AES::Decrypt("pZwJZBLuy3mDACEQT4YTBw==").has_value());
    EXPECT_GE(capture.Count(LogLevel::Error), 1);
    // A key of the wrong length gives the same empty result as no key. That cannot be mistaken for
    // ciphertext, which has at least 24 characters.
    Settings::Set("crypto.aesKey", "short", true);
    EXPECT_EQ(Crypto::AES::Encrypt("hello"), "");
    EXPECT_FALSE(capture.Contains("short")) << "the key was logged";
}

TEST_F(CryptoTest, Base64MatchesTheStandardAlphabet) {
    EXPECT_EQ(Crypto::Base64Encode(""), "");
    EXPECT_EQ(Crypto::Base64Encode("f"), "Zg==");
    EXPECT_EQ(Crypto::Base64Encode("fo"), "Zm8=");
    EXPECT_EQ(Crypto::Base64Encode("foo"), "Zm9v");
    // The bits 11111011 11111111 split into 62, 63 and 60, which are "+", "/" and "8", so this
    // input reaches the last two letters of the alphabet.
    EXPECT_EQ(Crypto::Base64Encode("\xfb\xff"), "+/8=");
    EXPECT_EQ(Crypto::Base64Decode("Zm8="), std::optional<std::string>("fo"));
    EXPECT_EQ(Crypto::Base64Decode("+/8="), std::optional<std::string>("\xfb\xff"));
    // Decoding is strict: missing padding, padding before data and the URL-style letters "-" and
    // "_" are each refused.
    EXPECT_FALSE(Crypto::Base64Decode("Zm8").has_value());
    EXPECT_FALSE(Crypto::Base64Decode("Z=8=").has_value());
    EXPECT_FALSE(Crypto::Base64Decode("Zm-_").has_value());
}
