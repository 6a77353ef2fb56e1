/*
 * Keeps delayed calls in a heap ordered by due time, then by scheduling number, and runs those
 * whose time has come. Cancel only marks an entry and leaves it in place, which keeps the heap
 * order intact; RunDue drops it when it reaches the top.
 */
#include "engine/Invoker.h"

#include <algorithm>

void Invoker::Add(ObjectId owner, const MethodKey& key, double due, std::function<void()> call) {
    _heap.push_back(Call{owner, key, due, _seq++, std::move(call), false});
    std::push_heap(_heap.begin(), _heap.end(), Later);
}

void Invoker::Cancel(ObjectId owner, const MethodKey* key) {
    for (Call& c : _heap) {
        if (c.cancelled || !(c.owner == owner) || (key && !(c.key == *key))) continue;
        c.cancelled = true;
        // Releases whatever the callback captured now instead of at its due time.
        c.fn = nullptr;
        ++_cancelled;
    }
}

bool Invoker::IsPending(ObjectId owner, const MethodKey* key) const {
    return std::any_of(_heap.begin(), _heap.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == owner && (!key || c.key == *key);
    });
}

void Invoker::RunDue(double now) {
    const uint64_t firstNew = _seq;
    // Frame times are sums of floats: a delay of exactly N frames must not slip a frame.
    constexpr double kTimeEpsilon = 1e-6;
    while (!_heap.empty() && _heap.front().due <= now + kTimeEpsilon) {
        std::pop_heap(_heap.begin(), _heap.end(), Later);
        Call call = std::move(_heap.back());
        _heap.pop_back();
        if (call.cancelled) {
            --_cancelled;
            continue;
        }
        // A callback may schedule a call that is already due. Running it here could keep the loop
        // from ending, so it is set aside until the loop is done.
        if (call.seq >= firstNew) {
            _deferred.push_back(std::move(call));
            continue;
        }
        if (!Object::Resolve(call.owner)) continue;
        call.fn();
    }
    for (Call& c : _deferred) {
        _heap.push_back(std::move(c));
        std::push_heap(_heap.begin(), _heap.end(), Later);
    }
    _deferred.clear();
}

void Invoker::Clear() {
    _heap.clear();
    _deferred.clear();
    _cancelled = 0;
}
