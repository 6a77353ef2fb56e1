/*
 * Runs a loader's requests as a routine that takes one step per frame. CheckNetState starts Load
 * when the server can be reached; Load repeats Req, which sends the next request once Ack has
 * counted the previous one, and then sends the asynchronous batch. The counters and the two lists
 * are the state these methods share.
 */
#include "network/WWWLoader.h"

#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "network/WWWData.h"
#include "network/WebConnector.h"

QD_REGISTER_COMPONENT(WWWLoader)
QD_REGISTER_COMPONENT(WWWGameDataLoader)
QD_REGISTER_COMPONENT(WWWPopupLoader)

void WWWLoader::CheckNetState() {
    WebConnector* connector = WebConnector::Instance();
    if (!connector) return;
    // The check answers later, when the loader may be gone; the handle then gives null and nothing
    // starts.
    Handle<WWWLoader> self(this);
    connector->Check(
        [self](bool ok) {
            if (WWWLoader* loader = self.Get(); loader && ok) loader->StartRoutine(loader->Load());
        },
        false, true, WebConnector::kCheckAttempts);
}

void WWWLoader::ReleaseReq() {
    _reqCount = _ackCount = _asyncReqCount = _asyncAckCount = 0;
    _LoadDataList.clear();
}

bool WWWLoader::Req() {
    // With two requests, the first step sends one (_reqCount 1, _ackCount 0), further steps only
    // wait, and Ack makes it 1 and 1, which lets the second go. After 2 and 2 the list is cleared,
    // and 0 >= 0 keeps this true while the batch runs.
    const bool sequentialDone = _ackCount >= static_cast<int>(_LoadDataList.size());
    if (sequentialDone && _asyncStarted) {
        // Until every request of the batch has gone (answered, dropped or cancelled).
        for (auto& www : _asyncLoadDataList)
            if (www && !www->disposed()) return true;
        return false;
    }
    if (sequentialDone) {
        ReleaseReq();
        if (_asyncLoadDataList.empty()) return false;
        _asyncStarted = true;
        for (auto& www : _asyncLoadDataList) {
            if (www && !www->disposed()) {
                // Set before Req(), which reads _loader and _async to choose its checks.
                www->_loader = Handle<WWWLoader>(this);
                www->_async = true;
                ++_asyncReqCount;
                www->Req();
            }
        }
        return true;
    }
    if (_reqCount == _ackCount && _reqCount < static_cast<int>(_LoadDataList.size())) {
        if (WWWData* www = _LoadDataList[_reqCount].get(); www && !www->disposed()) {
            www->_loader = Handle<WWWLoader>(this);
            ++_reqCount;
            www->Req();
        } else {
            ++_reqCount;  // gone before its turn: count it as answered
            ++_ackCount;
        }
    }
    return true;
}

void WWWLoader::Ack(WWWData* www) {
    for (auto& h : _LoadDataList)
        if (h.get() == www) {
            ++_ackCount;
            return;
        }
    for (auto& h : _asyncLoadDataList)
        if (h.get() == www) {
            ++_asyncAckCount;
            return;
        }
}

// The order matters: CompletedLoad runs only when the lists are done, the connector is clear and
// no failure is marked. While _bFailed stays set, the loader waits here and its object remains.
Routine WWWLoader::Load() {
    co_await EndOfFrame();  // requests added in the frame of Init still go
    while (Req()) co_await EndOfFrame();
    while (!WebConnector::GetClearState()) co_await EndOfFrame();
    while (_bFailed) co_await EndOfFrame();
    _completed = true;
    CompletedLoad();
    GameObject::Destroy(gameObject());
}

void WWWGameDataLoader::Awake() {
    if (WebConnector* c = WebConnector::Instance()) c->RegisterLoader(this);
}

void WWWGameDataLoader::Init() {
    AddData();
    AddAsyncData();
    CheckNetState();
}

void WWWPopupLoader::Awake() {
    if (WebConnector* c = WebConnector::Instance()) c->RegisterLoader(this);
}

void WWWPopupLoader::Init() {
    AddData();
    AddAsyncData();
    CheckNetState();
}

// Call it after Init, whose default AddData empties the list; Load's first wait leaves the rest of
// that frame for adding.
void WWWPopupLoader::Add(std::shared_ptr<WWWData> www) {
    if (www) _LoadDataList.push_back(std::move(www));
}

// Has to come before the batch starts, since Req goes through this list once to send it.
void WWWPopupLoader::AddAsync(std::shared_ptr<WWWData> www) {
    if (www) _asyncLoadDataList.push_back(std::move(www));
}
