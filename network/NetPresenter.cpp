/*
 * Keeps the registered presenter as a plain pointer in a function-local static, null until
 * Register sets it.
 */
#include "network/NetPresenter.h"

namespace {
NetPresenter*& Registered() {
    static NetPresenter* presenter = nullptr;
    return presenter;
}
}  // namespace

void NetPresenter::Register(NetPresenter* presenter) {
    Registered() = presenter;
}

NetPresenter* NetPresenter::Current() {
    return Registered();
}
