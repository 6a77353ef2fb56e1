// Delayed calls of a component's member function after a number of seconds of
// scaled time, keyed by the component and the member (its "name").
#pragma once

#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/Object.h"

struct MethodKey {
    const std::type_info* type = nullptr;
    unsigned char bytes[16] = {};

    template <class T>
    static MethodKey Of(void (T::*member)()) {
        static_assert(sizeof(member) <= sizeof(bytes));
        MethodKey k;
        k.type = &typeid(T);
        std::memcpy(k.bytes, &member, sizeof(member));
        return k;
    }
    bool operator==(const MethodKey& o) const {
        return *type == *o.type && std::memcmp(bytes, o.bytes, sizeof(bytes)) == 0;
    }
};

class Invoker {
  public:
    void Add(ObjectId owner, const MethodKey& key, double due, std::function<void()> call);
    // Cancels the owner's calls of one member, or all of them when key is null.
    void Cancel(ObjectId owner, const MethodKey* key);
    bool IsPending(ObjectId owner, const MethodKey* key) const;
    // Runs the calls due at `now` in order of due time, then of scheduling.
    // Calls scheduled while this runs wait for a later frame.
    void RunDue(double now);
    size_t Count() const { return _heap.size() - _cancelled; }
    // Due time of the earliest call, or a huge value without any.
    double NextDue() const { return _heap.empty() ? 1e30 : _heap.front().due; }
    void Clear();

  private:
    struct Call {
        ObjectId owner;
        MethodKey key;
        double due;
        uint64_t seq;
        std::function<void()> fn;
        bool cancelled;
    };
    static bool Later(const Call& a, const Call& b) { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }

    std::vector<Call> _heap;  // min-heap on (due, seq)
    std::vector<Call> _deferred;
    uint64_t _seq = 0;
    size_t _cancelled = 0;
};
