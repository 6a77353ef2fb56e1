// The acknowledge record of an answer: its result state and argument, the
// block record and server facts, plus whatever a request class adds.
#pragma once

#include <string>

#include "network/BlockInfo.h"
#include "network/WWWParam.h"
#include "network/WWWState.h"
#include "network/ostrivo/Server.h"

class AckParam : public WWWParam {
    QD_RECORD(AckParam)
  public:
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    using WWWParam::ToJson;

    WWWState _result = WWWState::STATE_ERROR;
    std::string _resultValue;
    BlockInfo _blockInfo;
    ostrivo::Server _server;
};
