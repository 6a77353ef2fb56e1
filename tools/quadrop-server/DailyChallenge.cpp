/*
 * Derives each day's seed and judges which dates count as playable, both on the text of a UTC
 * date.
 */
#include "DailyChallenge.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <ctime>

uint32_t DailyChallenge::Seed(const std::string& date) const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), _secret.data(), static_cast<int>(_secret.size()),
              reinterpret_cast<const unsigned char*>(date.data()), date.size(), digest, &length) ||
        length < 4)
        return 0;
    // The first digest byte becomes the highest, so bytes 01 02 03 04 give 0x01020304 on any
    // machine.
    return static_cast<uint32_t>(digest[0]) << 24 | static_cast<uint32_t>(digest[1]) << 16 |
           static_cast<uint32_t>(digest[2]) << 8 | static_cast<uint32_t>(digest[3]);
}

std::string DailyChallenge::DateOf(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &utc);
    return buffer;
}

bool DailyChallenge::IsPlayable(const std::string& date) {
    // The clock is read once, so midnight falling between the two comparisons cannot leave out a
    // day.
    const auto now = std::chrono::system_clock::now();
    return date == DateOf(now) || date == DateOf(now - std::chrono::hours(24));
}
