/*
 * Provides the deal of the day and keeps the player's best score for one date. Fetch asks the
 * leaderboard when it is enabled and otherwise, or when the request fails, uses a deal computed
 * from the UTC date.
 */
#include "game/DailyGame.h"

#include <openssl/evp.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/Prefs.h"
#include "services/Leaderboard.h"

std::string DailyGame::Today() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &utc);
    return buffer;
}

uint32_t DailyGame::LocalSeed(const std::string& date) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The same date gives the same seed on every device. The first four digest bytes are joined
    // high byte first: 01 02 03 04 becomes 0x01020304.
    const std::string text = "quadrop-daily:" + date;
    if (!EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) || length < 4) return 0;
    return static_cast<uint32_t>(digest[0]) << 24 | static_cast<uint32_t>(digest[1]) << 16 |
           static_cast<uint32_t>(digest[2]) << 8 | static_cast<uint32_t>(digest[3]);
}

void DailyGame::Fetch(std::function<void(const Deal&)> done) {
    const std::string today = Today();
    Leaderboard* board = Leaderboard::IsEnabled() ? Leaderboard::Instance() : nullptr;
    if (!board) {
        if (done) done(LocalDeal(today));
        return;
    }
    // `today` is captured, so a failure reported after midnight still falls back to the date on
    // which the request began.
    board->RequestDaily([done, today](const Leaderboard::Daily& daily) {
        if (!done) return;
        if (daily.ok)
            done({daily.date, daily.seed, true});
        else
            done(LocalDeal(today));
    });
}

int64_t DailyGame::Best(const std::string& date) {
    // Just one date is stored, so a score kept for another day reads as 0.
    if (Prefs::GetString(kDateKey) != date) return 0;
    const std::string text = Prefs::GetString(kBestKey);
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Empty text, trailing characters and values below 1 all count as no score.
    return !text.empty() && end && *end == '\0' && v > 0 ? v : 0;
}

bool DailyGame::KeepBest(const std::string& date, int64_t score) {
    // An equal score is not written again and returns false.
    if (date.empty() || score <= 0 || score <= Best(date)) return false;
    Prefs::SetString(kDateKey, date);
    Prefs::SetString(kBestKey, std::to_string(score));
    Prefs::Save();
    return true;
}
