// Opens an address for the player (support mail, store page) and tells them
// in an instant message what to do instead when nothing can open it: at once
// when the opener refuses, or when it reports the failure within a few
// seconds. Lives on its own object, kept across scene loads, built at start-up
// (app/AppServices).
//
//   LinkOpener::Open(url, "No mail program could be opened.\nWrite to help@example.org");
#pragma once

#include <string>
#include <vector>

#include "engine/Component.h"

class LinkOpener : public Component {
    QD_COMPONENT(LinkOpener)
  public:
    static constexpr float kWatchSeconds = 5.0f;    // how long a late failure is waited for
    static constexpr float kCheckInterval = 0.25f;  // unscaled seconds between checks
    static constexpr float kMessageSeconds = 4.0f;

    // True when the address was handed on (a late failure may still follow).
    static bool Open(const std::string& url, const std::string& otherwise);

    void Update() override;

  private:
    struct Watch {
        std::string url, otherwise;
        double until;
    };
    static void Tell(const std::string& text);
    std::vector<Watch> _watching;
    double _nextCheck = 0;
};
