#include "network/WebConnector.h"

#include "engine/GameObject.h"

WebConnector* WebConnector::Find() {
    GameObject* o = GameObject::FindRoot(kTypeName);
    return o ? o->GetComponent<WebConnector>() : nullptr;
}

bool WebConnector::GetClearState() {
    const WebConnector* c = Find();
    return !c || (c->_queuedRequests <= 0 && !c->_isSending && !c->_hasTransport);
}
