// The scene director waits for the game server's request queue before a
// scene change (RequestQueue), but not for fire-and-forget requests.
#include "framework/RequestQueue.h"
#include "network/WebConnector.h"

namespace {

class ConnectorQueue : public RequestQueue {
  public:
    bool IsClear() const override { return WebConnector::IsClearForSceneChange(); }
};
const ConnectorQueue kQueue;
[[maybe_unused]] const bool kQueueRegistered = (RequestQueue::Register(&kQueue), true);

}  // namespace
