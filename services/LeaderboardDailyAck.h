// The server's daily challenge: the day (UTC, "YYYY-MM-DD"), the seed of its
// deal, its top 10 and, for a signed request, the player's rank on the day's
// board (0: no score yet) and whether the day's attempt is played.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "network/AckParam.h"
#include "network/JsonMember.h"

class LeaderboardDailyAck : public AckParam {
    QD_RECORD(LeaderboardDailyAck)
  public:
    struct Entry {
        int64_t rank = 0;
        std::string name;  // the first digits of the player's id
        int64_t score = 0;
    };
    static constexpr size_t kMaxEntries = 10;

    void ToJson(nlohmann::json& j) const override {
        AckParam::ToJson(j);
        j["_date"] = _date;
        j["_seed"] = _seed;
        nlohmann::json top = nlohmann::json::array();
        for (const Entry& e : _top)
            top.push_back({{"_rank", e.rank}, {"_name", e.name}, {"_score", e.score}});
        j["_top"] = std::move(top);
        j["_rank"] = _rank;
        j["_playerCount"] = _playerCount;
        j["_bestScore"] = _bestScore;
        j["_played"] = _played;
    }
    void FromJson(const nlohmann::json& j) override {
        AckParam::FromJson(j);
        json_member::Read(j, "_date", _date);
        json_member::Read(j, "_seed", _seed);
        json_member::Read(j, "_rank", _rank);
        json_member::Read(j, "_playerCount", _playerCount);
        json_member::Read(j, "_bestScore", _bestScore);
        json_member::Read(j, "_played", _played);
        _top.clear();
        const auto top = j.find("_top");
        if (top == j.end() || !top->is_array()) return;
        for (const nlohmann::json& e : *top) {
            if (_top.size() >= kMaxEntries) break;  // a server's longer list is cut, not kept whole
            Entry entry;
            json_member::Read(e, "_rank", entry.rank);
            json_member::Read(e, "_name", entry.name);
            json_member::Read(e, "_score", entry.score);
            if (entry.name.size() > 16) entry.name.resize(16);
            _top.push_back(std::move(entry));
        }
    }
    using WWWParam::ToJson;

    std::string _date;
    uint32_t _seed = 0;
    std::vector<Entry> _top;
    int64_t _rank = 0;
    int64_t _playerCount = 0;
    int64_t _bestScore = 0;
    bool _played = false;
};
