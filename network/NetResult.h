// What one request to the game server came to, as its caller sees it: the
// accepted answer with its record, or a typed failure. The network layer
// decides nothing the player sees; it hands this to the request's own
// caller and then to the presenter above it (NetPresenter), which opens the
// message boxes and changes scenes.
#pragma once

#include <memory>
#include <string>

#include "network/AckParam.h"
#include "network/BlockInfo.h"
#include "network/WWWState.h"

// What the server asked the client to show beside its answer.
struct NetNotice {
    enum class Kind {
        None,
        ChangeScene,     // `text` is the scene to change to (checked, "Title" when unknown)
        InstantMessage,  // `text` (or the text of `textId`) for `seconds`
        MessageBox,      // a one-button box with `text`
    };
    enum class Place { Top, Center };

    Kind kind = Kind::None;
    std::string text;
    int textId = 0;  // a table text instead of `text` when not 0
    Place place = Place::Center;
    float seconds = 1.0f;
    bool plain = true;  // the server's own words: shown without markup
};

class NetResult {
  public:
    enum class Kind {
        Success,           // accepted: `ack` holds the record the request read
        TransportFailure,  // no connection, a cut, or an HTTP error status
        TimeOut,           // no answer within the transport's time-out
        BadResponse,       // the body did not unwrap, decrypt or parse as a JSON object
        ServerError,       // the server refused: `state` is its code (or no record to judge)
        Maintenance,       // blocked: the server is under maintenance until `block._dueDate`
        ForcedVersion,     // blocked: this client's or its data's version is refused
        UserBlocked,       // blocked: the player, with `block._reason` and `block._dueDate`
        UserKicked,        // blocked: the player was kicked
        Blocked,           // blocked, of no known type
        Unreachable,       // the reachability check gave up before the request went
        Dropped,           // never answered: the connector was stopped or inactive, or it was cancelled
    };

    Kind kind = Kind::Dropped;
    WWWState state = WWWState::STATE_ERROR;  // the answer's state as the server sent it
    std::shared_ptr<AckParam> ack;           // the decoded record (the request class's own when it read one)
    BlockInfo block;                         // for the blocked kinds
    NetNotice notice;                        // what the answer asks to show
    std::string className;                   // the request class
    std::string error;                       // the transport's error text
    bool reached = false;                    // the transport delivered an answer (readable or not)
    // The failure stopped the connector: the player sees the error box and goes back to "Title".
    bool fatal = false;
    std::string errorCode;  // "N0203" or "C0203" beside the box's text; "" for none

    bool ok() const { return kind == Kind::Success; }
    // The server answered with a record the request read (accepted or refused).
    bool answered() const { return ack != nullptr; }
    bool blocked() const;

    static const char* KindName(Kind kind);
    // The kind of a STATE_CHECK_BLOCK answer by its block type.
    static Kind BlockKind(BlockInfo::eType type);
    // The transport's error for a body that does not unwrap or decrypt.
    static constexpr const char* kUnreadableAnswer = "the answer could not be unwrapped or decrypted";
    // The kind of a transport failure by its error text.
    static Kind TransportKind(const std::string& error);
};
