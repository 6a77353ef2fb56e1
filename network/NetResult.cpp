/*
 * Sorts what became of a request into the kinds of NetResult and names them. BlockKind works from
 * the server's block type and TransportKind from the transport's error text. The kinds BlockKind
 * returns are the same five that blocked() accepts, so a new blocked kind has to be added to both.
 */
#include "network/NetResult.h"

bool NetResult::blocked() const {
    switch (kind) {
        case Kind::Maintenance:
        case Kind::ForcedVersion:
        case Kind::UserBlocked:
        case Kind::UserKicked:
        case Kind::Blocked:
            return true;
        default:
            return false;
    }
}

// The switch has no default, which lets a compiler warn when a new kind is left out; "?" is for a
// value outside the enumeration.
const char* NetResult::KindName(Kind kind) {
    switch (kind) {
        case Kind::Success:
            return "Success";
        case Kind::TransportFailure:
            return "TransportFailure";
        case Kind::TimeOut:
            return "TimeOut";
        case Kind::BadResponse:
            return "BadResponse";
        case Kind::ServerError:
            return "ServerError";
        case Kind::Maintenance:
            return "Maintenance";
        case Kind::ForcedVersion:
            return "ForcedVersion";
        case Kind::UserBlocked:
            return "UserBlocked";
        case Kind::UserKicked:
            return "UserKicked";
        case Kind::Blocked:
            return "Blocked";
        case Kind::Unreachable:
            return "Unreachable";
        case Kind::Dropped:
            return "Dropped";
    }
    return "?";
}

NetResult::Kind NetResult::BlockKind(BlockInfo::eType type) {
    using T = BlockInfo::eType;
    switch (type) {
        case T::SERVER_MAINTENANCE:
            return Kind::Maintenance;
        case T::INVALID_CLIENT_FORCED_VERSION:
        case T::INVALID_XML_VERSION:
        case T::INVALID_CLIENT_MAJOR_VERSION:
        case T::INVALID_CLIENT_MIDDLE_VERSION:
        case T::INVALID_CLIENT_MINOR_VERSION:
            return Kind::ForcedVersion;
        case T::USER_BLOCK:
            return Kind::UserBlocked;
        case T::USER_KICK:
            return Kind::UserKicked;
        // NONE, SIZE and numbers outside the enumeration end here, so a block of unknown type
        // still counts as blocked.
        default:
            return Kind::Blocked;
    }
}

// Works on wording alone: the unreadable-answer text must match exactly, while the time-out
// phrases may stand anywhere but are case-sensitive. "connect timed out" gives TimeOut; other
// text, even an empty one, gives TransportFailure.
NetResult::Kind NetResult::TransportKind(const std::string& error) {
    if (error == kUnreadableAnswer) return Kind::BadResponse;
    // The engine's HTTP client words every time-out (connect, stall, whole
    // request) with "timed out"; curl's own texts do the same.
    return error.find("timed out") != std::string::npos ||
                   error.find("Timeout was reached") != std::string::npos
               ? Kind::TimeOut
               : Kind::TransportFailure;
}
