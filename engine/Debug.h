// Temporary minimal debug log; replaced by the full one.
#pragma once
#include <string_view>
class Debug {
public:
    static void Log(std::string_view msg);
    static void LogWarning(std::string_view msg);
    static void LogError(std::string_view msg);
};
