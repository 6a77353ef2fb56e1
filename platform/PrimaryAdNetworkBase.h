// Listener bookkeeping shared by the primary network's stand-ins. Listeners
// are called over a copy, so one may remove itself while it is called.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/PrimaryAdNetwork.h"

class PrimaryAdNetworkBase : public PrimaryAdNetwork {
  public:
    void AddListener(Listener* listener) override {
        if (listener && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end())
            _listeners.push_back(listener);
    }
    void RemoveListener(Listener* listener) override {
        _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
    }
    size_t listenerCount() const { return _listeners.size(); }

  protected:
    template <class F>
    void Notify(F&& f) {
        const std::vector<Listener*> copy = _listeners;
        for (Listener* l : copy)
            if (std::find(_listeners.begin(), _listeners.end(), l) != _listeners.end()) f(*l);
    }

  private:
    std::vector<Listener*> _listeners;
};
