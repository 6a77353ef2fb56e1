// The daily challenge: one deal per UTC day, the same for every player. Its
// seed is the HMAC-SHA256 of the date ("YYYY-MM-DD") under a secret of the
// deployment, truncated to its first 32 bits, so nobody can work out
// tomorrow's deal before the server hands it out. Each day has a board of
// its own ("daily:YYYY-MM-DD") and one scored attempt per player.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class DailyChallenge {
  public:
    // The name the deployment's secret is kept under in the store.
    static constexpr const char* kSecretName = "daily";

    explicit DailyChallenge(std::string secret) : _secret(std::move(secret)) {}

    uint32_t Seed(const std::string& date) const;
    static std::string BoardOf(const std::string& date) { return "daily:" + date; }
    // The key that marks a player's scored attempt of a day.
    static std::string AttemptKey(const std::string& date, const std::string& playerId) {
        return "daily:" + date + ":" + playerId;
    }

    // The UTC date of a moment as "YYYY-MM-DD".
    static std::string DateOf(std::chrono::system_clock::time_point when);
    static std::string Today() { return DateOf(std::chrono::system_clock::now()); }
    // A submission may name today or, for a game that ran past midnight, yesterday.
    static bool IsPlayable(const std::string& date);

  private:
    std::string _secret;
};
