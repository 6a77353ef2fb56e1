/*
 * Keeps the one registered queue in a function-local static, so a static initialiser elsewhere can
 * register at start-up.
 */
#include "framework/RequestQueue.h"

namespace {
const RequestQueue*& Registered() {
    static const RequestQueue* queue = nullptr;
    return queue;
}
}  // namespace

void RequestQueue::Register(const RequestQueue* queue) {
    Registered() = queue;
}

bool RequestQueue::Clear() {
    const RequestQueue* queue = Registered();
    return !queue || queue->IsClear();
}
