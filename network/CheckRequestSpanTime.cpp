/*
 * Filters repeats by the type name of the request's data, with the last accepted time per name
 * kept in the connector's _spanTimes. A request without live data, without the check flag or
 * without a connector passes and leaves no entry.
 */
#include "network/CheckRequestSpanTime.h"

#include "framework/base/Util.h"
#include "network/WWWData.h"
#include "network/WebConnector.h"
#include "network/WebFormat.h"

bool CheckRequestSpanTime::Check(const WebFormat& format) {
    const WWWDataPtr www = format._www.lock();
    if (!www || !format._isCheckRequestSpanTime) return true;
    WebConnector* connector = WebConnector::Instance();
    if (!connector) return true;
    const std::string className = www->TypeName();
    if (!IsCheck(className)) return true;
    const int64_t now = Util::gettimeof64bit();
    auto [it, created] = connector->_spanTimes.try_emplace(className);
    Entry& entry = it->second;
    // A refusal leaves the stored time alone, so of sends at 0, 300 and 450 ms only the one at 300
    // is refused.
    if (!created && entry._classType == className && now - entry._enqueueTime < _validMilliSeconds)
        return false;
    entry._enqueueTime = now;
    entry._classType = className;
    return true;
}
