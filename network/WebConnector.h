// The server connector, as far as scene changes see it: whether requests are
// still queued or in flight. It answers the scene director's RequestQueue
// (registered from WebConnector.cpp). This game starts no connector, so the
// queue normally reads as clear.
#pragma once

#include "engine/Component.h"

class WebConnector : public Component {
    QD_COMPONENT(WebConnector)
  public:
    // The normal connector: the root object "WebConnector"; null when none exists.
    static WebConnector* Find();

    // True when no normal connector exists, or its request queue is empty,
    // nothing is being sent and no transport is attached.
    static bool GetClearState();

    int _queuedRequests = 0;
    bool _isSending = false;
    bool _hasTransport = false;
};
