// How the reference server answers one request class: normally with its
// own handling (success), or as told: another result state, a block record,
// after a delay, with a broken body, an HTTP error, or not at all.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

struct ServerBehaviour {
    enum class Body { Normal, Truncated, NotBase64, WrongKey };

    std::optional<int> state;                 // the answer's _result instead of the class's own
    std::optional<nlohmann::json> blockInfo;  // the answer's _blockInfo
    std::string resultValue;                  // the answer's _resultValue
    int delayMilliseconds = 0;
    Body body = Body::Normal;
    int httpStatus = 0;     // an error status instead of an answer
    bool noAnswer = false;  // hold the request until the server stops
    size_t padBytes = 0;    // a member of this many bytes added to the answer
};
