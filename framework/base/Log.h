// Switchable front for the engine's debug log, used by the framework and the
// server layer for their trace lines.
#pragma once

#include <string_view>

#include "engine/Debug.h"
#include "engine/Format.h"

class Log {
  public:
    // When false, Normal, Format, Warning and Error write nothing.
    static inline bool _isEnable = true;
    // When true, UserDebugTest writes its message as an error line.
    static inline bool _isUserDebugTest = false;

    static void LogEnable(bool isEnable) { _isEnable = isEnable; }

    static void Normal(std::string_view msg);
    static void Warning(std::string_view msg);
    static void Error(std::string_view msg);
    static void UserDebugTest(std::string_view msg);

    // The format ("{0}", "{1:N0}", ...) filled with the arguments, as a normal line.
    template <typename... Args>
    static void Format(std::string_view format, const Args&... args) {
        if (_isEnable) Debug::Log(::Format(format, args...));
    }
};
