/*
 * Checks a configured cipher key and draws new ones; Problem returns its complaint as text, and an
 * empty string means the key passed.
 */
#include "ServerKey.h"

#include <openssl/rand.h>

namespace {

constexpr const char* kHowTo =
    "make one with `quadrop-server --make-key` and put it as crypto.aesKey in the settings.xml of the "
    "server's data folder and of the game's data folder";

}  // namespace

std::string ServerKey::Problem(const std::string& key, const std::string& shippedKey) {
    if (key.size() != 32)
        return "the cipher key crypto.aesKey must hold 32 characters (it has " + std::to_string(key.size()) +
               "); " + kHowTo;
    // An empty shippedKey turns this comparison off.
    if (!shippedKey.empty() && key == shippedKey)
        return "the cipher key crypto.aesKey is the development key shipped in assets/settings.xml, which "
               "every "
               "copy of the game holds; " +
               std::string(kHowTo) + " (or start with --allow-shipped-key for local testing)";
    return "";
}

std::string ServerKey::Make() {
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";  // 36 characters
    std::string key;
    while (key.size() < 32) {
        unsigned char byte = 0;
        // On failure the characters drawn so far are dropped, so a caller gets 32 characters or
        // none.
        if (RAND_bytes(&byte, 1) != 1) return "";
        // Bytes 252 to 255 would wrap round to a to d, giving those four letters 8 source bytes
        // instead of 7.
        if (byte >= 252) continue;  // 252 = 7 x 36: no bias
        key.push_back(kAlphabet[byte % 36]);
    }
    return key;
}
