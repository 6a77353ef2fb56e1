/*
 * Probes an address in the background and rates the connection from the latest results. Configure
 * fills the settings through init, Update starts a Probe when the interval has passed, and Probe
 * records its outcome with ResultPing. GetLevel judges that window, and the level in turn picks
 * the next interval. _probing keeps probes from overlapping.
 */
#include "network/pingChecker.h"

#include <charconv>
#include <vector>

#include "engine/TypeRegistry.h"
#include "engine/http/HttpRequest.h"
#include "framework/base/Log.h"
#include "framework/base/Util.h"
#include "network/WWWRequest.h"

QD_REGISTER_COMPONENT(pingChecker)

namespace {

int ToInt(const std::string& text) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number in int range: "12a", " 5" and an overflowing value all give
    // 0.
    if (ec != std::errc() || ptr != text.data() + text.size()) {
        Log::Normal("PING_CHECKER: \"" + text + "\" is not an integer; 0 is used");
        return 0;
    }
    return value;
}

}  // namespace

void pingChecker::init(bool isActive, const std::string& addr, int activeSeconds, int gElapseSeconds,
                       int bElapseSeconds, int queueCount, int badCount) {
    _isActive = isActive;
    _addr = addr;
    _activeSeconds = activeSeconds;
    _gElapseSeconds = gElapseSeconds;
    _bElapseSeconds = bElapseSeconds;
    _queueCount = queueCount;
    _badCount = badCount;
}

void pingChecker::Configure(const std::string& setting) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= setting.size()) {
        size_t comma = setting.find(',', start);
        if (comma == std::string::npos) comma = setting.size();
        // Dropping empty items shifts the later ones: "a,,b" gives b index 1, not 2.
        if (comma > start) items.push_back(setting.substr(start, comma - start));
        start = comma + 1;
    }
    if (items.size() < 11) {
        Log::Normal("PING_CHECKER: " + std::to_string(items.size()) +
                    " items, 11 needed; the checker stays off");
        return;
    }
    init(ToInt(items[4]) != 0, items[5], ToInt(items[6]), ToInt(items[7]), ToInt(items[8]), ToInt(items[9]),
         ToInt(items[10]));
}

pingChecker::eLevel pingChecker::GetLevel() const {
    // Until the window is full the level is bad. With _queueCount 5 and _badCount 2, five results
    // with one failure are good, and with two failures bad.
    if (!_isActive || static_cast<int>(_resultQueue.size()) < _queueCount) return eLevel::bad;
    int failures = 0;
    for (bool r : _resultQueue) failures += r ? 0 : 1;
    return failures < _badCount ? eLevel::good : eLevel::bad;
}

int pingChecker::GetElapseSeconds() const {
    return GetLevel() == eLevel::good ? _gElapseSeconds : _bElapseSeconds;
}

void pingChecker::ResultPing(bool isResult) {
    if (_queueCount <= 0) return;
    while (static_cast<int>(_resultQueue.size()) >= _queueCount) _resultQueue.pop_front();
    _resultQueue.push_back(isResult);
}

void pingChecker::Update() {
    if (!_isActive || _probing || _addr.empty()) return;
    const int interval = GetElapseSeconds();
    if (interval <= 0) return;
    const int64_t now = Util::gettimeof64bit();
    // The first-run test must come first, as subtracting INT64_MIN would overflow. An interval of
    // 10 means more than 10000 ms since the last probe's start.
    if (_lastTime != INT64_MIN && now - _lastTime <= interval * 1000LL) return;
    _lastTime = now;
    // Set before the routine starts, so that the reset at its end cannot be overwritten.
    _probing = true;
    StartRoutine(Probe());
}

Routine pingChecker::Probe() {
    pingData data;
    data._reqTime = Util::gettimeof64bit();
    auto request = HttpRequest::Get(_addr);
    request->Send();
    co_await WaitFor(request);
    const double seconds = (Util::gettimeof64bit() - data._reqTime) / 1000.0;
    // Slowness is judged before failure and only once the request has ended, so this is no
    // timeout: with a limit of 3, a successful answer after 3.0 seconds still counts as failed.
    if (seconds >= _activeSeconds) {
        Log::Normal("www Request TotalSeconds >= _activeSeconds - " + FormatGeneral(seconds, 15) + ", " +
                    _addr);
        ResultPing(false);
    } else if (request->failed()) {
        Log::Normal("www Request Error - " + request->error() + ", " + _addr);
        ResultPing(false);
    } else {
        Log::Normal(WWWRequest::gettimestamp() + " " + _addr + " ");
        ResultPing(true);
    }
    // Each branch above must reach this line, or Update would start no further probe.
    _probing = false;
}
