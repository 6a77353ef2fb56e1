/*
 * Answers whether a scene change may go ahead: a queue object registered during static
 * initialisation passes each query to GetClearState, which looks the connector up afresh, so no
 * pointer to it is kept.
 */
#include "network/WebConnector.h"

#include "engine/GameObject.h"
#include "framework/RequestQueue.h"

WebConnector* WebConnector::Find() {
    GameObject* o = GameObject::FindRoot(kTypeName);
    return o ? o->GetComponent<WebConnector>() : nullptr;
}

bool WebConnector::GetClearState() {
    const WebConnector* c = Find();
    return !c || (c->_queuedRequests <= 0 && !c->_isSending && !c->_hasTransport);
}

namespace {
// The scene director waits for this connector's queue before a scene change.
class WebConnectorQueue : public RequestQueue {
  public:
    bool IsClear() const override { return WebConnector::GetClearState(); }
};
const WebConnectorQueue kQueue;
// The comma expression makes the registration an initialiser, so it runs without an explicit call
// and after kQueue, which is defined above it.
[[maybe_unused]] const bool kQueueRegistered = (RequestQueue::Register(&kQueue), true);
}  // namespace
