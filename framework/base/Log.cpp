/*
 * Passes each message to the engine's debug log if its switch is on; UserDebugTest ignores
 * _isEnable and has its own.
 */
#include "framework/base/Log.h"

void Log::Normal(std::string_view msg) {
    if (_isEnable) Debug::Log(msg);
}

void Log::Warning(std::string_view msg) {
    if (_isEnable) Debug::LogWarning(msg);
}

void Log::Error(std::string_view msg) {
    if (_isEnable) Debug::LogError(msg);
}

void Log::UserDebugTest(std::string_view msg) {
    if (_isUserDebugTest) Debug::LogError(msg);
}
