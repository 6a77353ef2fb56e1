// The daily challenge on the game's side: the day's deal and the local best.
// With the leaderboard on, the deal (UTC date and seed) comes from the game
// server, the same for every player; with it off, or when the server does
// not answer, a local deal is made from the date alone, so the day still has
// one deal on this install. The best score of the day is kept in the
// preferences ("Daily_Date", "Daily_Best") and starts again on a new day.
// The game scene plays the deal through game/DailyRun.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class DailyGame {
  public:
    static constexpr const char* kDateKey = "Daily_Date";
    static constexpr const char* kBestKey = "Daily_Best";

    struct Deal {
        std::string date;  // "YYYY-MM-DD", UTC
        uint32_t seed = 0;
        bool online = false;  // the server's deal, whose attempt counts on its board
    };

    // Today's UTC date as "YYYY-MM-DD".
    static std::string Today();
    // The local deal of a date: the first 32 bits of SHA-256 of the date's text.
    static uint32_t LocalSeed(const std::string& date);
    static Deal LocalDeal(const std::string& date) { return {date, LocalSeed(date), false}; }
    // Today's deal: the server's when the leaderboard is on and answers, else
    // the local one; `done` hears once, at once when the leaderboard is off.
    static void Fetch(std::function<void(const Deal&)> done);

    // The best score kept for `date` (0: none, or the kept one is of another day).
    static int64_t Best(const std::string& date);
    // Keeps `score` as the day's best when it beats it; true when it did.
    static bool KeepBest(const std::string& date, int64_t score);
};
