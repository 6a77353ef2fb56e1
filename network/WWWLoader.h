// Sends a list of requests one after another, then a batch of asynchronous
// requests together, and finishes (CompletedLoad, then its object goes) once
// the connector is idle. A failure stops it: the connector's fatal error box
// takes over.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class WWWData;

class WWWLoader : public Component {
    QD_COMPONENT(WWWLoader)
  public:
    virtual void Init() { CheckNetState(); }
    // A reachability check (no indicator, message box, 255 attempts); on
    // success the routine Load starts.
    virtual void CheckNetState();
    virtual void ReleaseReq();
    virtual void OnFailed() { _bFailed = true; }
    virtual void AddData() {}
    virtual void AddAsyncData() {}
    virtual void CompletedLoad() {}

    // One step of the run: true while there is more to wait for.
    bool Req();
    void Ack(WWWData* www);

    std::vector<std::shared_ptr<WWWData>> _LoadDataList;
    std::vector<std::shared_ptr<WWWData>> _asyncLoadDataList;
    int _reqCount = 0;
    int _ackCount = 0;
    int _asyncReqCount = 0;
    int _asyncAckCount = 0;
    bool _bFailed = false;
    bool _asyncStarted = false;
    bool _completed = false;

  protected:
    Routine Load();
};

// The two loaders a title uses; both register with the normal connector
// when created.
class WWWGameDataLoader : public WWWLoader {
    QD_COMPONENT(WWWGameDataLoader)
  public:
    void Awake() override;
    void Init() override;
    void AddData() override { _LoadDataList.clear(); }
    void AddAsyncData() override { _asyncLoadDataList.clear(); }
};

class WWWPopupLoader : public WWWLoader {
    QD_COMPONENT(WWWPopupLoader)
  public:
    void Awake() override;
    void Init() override;
    void AddData() override { _LoadDataList.clear(); }
    void AddAsyncData() override { _asyncLoadDataList.clear(); }
    void Add(std::shared_ptr<WWWData> www);
    void AddAsync(std::shared_ptr<WWWData> www);
};
