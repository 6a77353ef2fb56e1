/*
 * Picks the back end from the address prefix, opens it and hands it over as a ScoreStore; a
 * failure leaves a reason in error and returns nullptr.
 */
#include "ScoreStore.h"

#include <charconv>

#include "RedisScoreStore.h"
#include "SqliteScoreStore.h"

std::unique_ptr<ScoreStore> ScoreStore::Open(const std::string& address, std::string& error) {
    constexpr std::string_view kSqlite = "sqlite:";
    constexpr std::string_view kRedis = "redis://";
    const std::string_view a(address);
    if (a.substr(0, kSqlite.size()) == kSqlite) {
        auto store = std::make_unique<SqliteScoreStore>();
        if (!store->Open(address.substr(kSqlite.size()), error)) return nullptr;
        return store;
    }
    if (a.substr(0, kRedis.size()) == kRedis) {
        const std::string_view rest = a.substr(kRedis.size());
        const size_t colon = rest.rfind(':');
        int port = 6379;
        std::string host(rest.substr(0, colon));
        if (colon != std::string_view::npos) {
            const std::string_view digits = rest.substr(colon + 1);
            auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
            // from_chars stops at the first non-digit, so end must reach the last character: "70x"
            // is refused, and so is nothing at all after the colon.
            if (ec != std::errc() || end != digits.data() + digits.size() || port <= 0 || port > 65535) {
                error = "not a port in " + address;
                return nullptr;
            }
        }
        if (host.empty()) {
            error = "no host in " + address;
            return nullptr;
        }
        auto store = std::make_unique<RedisScoreStore>();
        if (!store->Open(host, port, error)) return nullptr;
        return store;
    }
    error = "a store is sqlite:PATH or redis://HOST:PORT, not " + address;
    return nullptr;
}
