/*
 * Closes an advertisement in a fixed order (flag, sound, callback, analytics) and passes flag
 * changes to AdsIntegration when that service exists.
 */
#include "services/AdsObject.h"

#include "services/AdsIntegration.h"
#include "services/AnalyticsIntegration.h"
#include "services/ServiceHooks.h"

void AdsObject::ReportResult() {
    SetIsAds(false);
    ServiceHooks::ResumeSound();
    const bool watched = _showResult;
    // The state is moved out and reset before the call, so a callback that starts another
    // advertisement can store its own delegate without losing it here.
    AdsMessage del = std::move(_delegate);
    _delegate = nullptr;
    _showResult = false;
    if (del) del(watched ? 1 : 0);
    if (AnalyticsIntegration* analytics = AnalyticsIntegration::Instance())
        analytics->LogRetention((watched ? "ads_view_" : "ads_fail_") + _tag);
}

bool AdsObject::IsAds() {
    AdsIntegration* ads = AdsIntegration::Instance();
    return ads && ads->_isAds;
}

void AdsObject::SetIsAds(bool on) {
    if (AdsIntegration* ads = AdsIntegration::Instance()) ads->_isAds = on;
}

void AdsObject::SetIsBanner(bool on) {
    if (AdsIntegration* ads = AdsIntegration::Instance()) ads->_isBanner = on;
}
