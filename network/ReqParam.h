// The parameter record of a request: the client version and language, plus
// whatever a request class adds in a derived record.
#pragma once

#include "network/WWWParam.h"
#include "network/ostrivo/Version.h"

class ReqParam : public WWWParam {
    QD_RECORD(ReqParam)
  public:
    void ToJson(nlohmann::json& j) const override;
    void FromJson(const nlohmann::json& j) override;
    using WWWParam::ToJson;

    ostrivo::Version _version;
    int _nLangType = 0;  // Option::Language
};
