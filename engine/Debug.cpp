#include "engine/Debug.h"
#include <cstdio>
void Debug::Log(std::string_view m) { std::fprintf(stderr, "%.*s\n", (int)m.size(), m.data()); }
void Debug::LogWarning(std::string_view m) { std::fprintf(stderr, "[warning] %.*s\n", (int)m.size(), m.data()); }
void Debug::LogError(std::string_view m) { std::fprintf(stderr, "[error] %.*s\n", (int)m.size(), m.data()); }
