#include "framework/Util.h"

#include <chrono>

namespace {
// Documented test seam: replaced only by tests, on the main thread.
Util::ClockSource& Source() {
    static Util::ClockSource source;
    return source;
}
}  // namespace

int64_t Util::UtcNowMilliseconds() {
    if (Source()) return Source()();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Util::gettimeof64bit() {
    return UtcNowMilliseconds() + kUtcOffsetMilliseconds;
}

void Util::SetClockSource(ClockSource source) {
    Source() = std::move(source);
}
