// A click on a link of the label on its object: the link text goes to
// `m_delegate`, or, without one, is opened as an address. A click outside
// any link does nothing.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "toolkit/TouchHandler.h"

class ClickLabel : public Component, public TouchHandler {
    QD_COMPONENT(ClickLabel)
  public:
    std::function<void(const std::string&)> m_delegate;

    // Opens an address in the platform's browser; installed by the program
    // (the platform layer sits above this one).
    static inline std::function<bool(const std::string&)> openUrl;

    void SetDelegate(std::function<void(const std::string&)> callback) { m_delegate = std::move(callback); }
    void OnClick() override;
};
