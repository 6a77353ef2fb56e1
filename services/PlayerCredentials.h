// The leaderboard player this install owns: the id and secret the server
// made for it at first contact, kept in the protected preferences (a value
// edited outside the game reads as absent, and the player is made afresh).
// Ids of the earlier scheme, made by the client itself and never known to
// the server's new store, are dropped: such players start afresh.
#pragma once

#include <string>

class PlayerCredentials {
  public:
    static constexpr const char* kIdKey = "Leaderboard_Id";
    static constexpr const char* kSecretKey = "Leaderboard_Secret";
    static constexpr const char* kOldIdKey = "Leaderboard_PlayerId";

    // True when a well-formed id and secret are stored.
    static bool Has();
    static std::string Id();
    static std::string Secret();
    // Keeps what the server made; false (and nothing kept) when the form is wrong.
    static bool Store(const std::string& id, const std::string& secret);
    // Forgets the player (the server no longer knows it).
    static void Forget();
};
