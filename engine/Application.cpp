/*
 * Answers about the program come from the current engine and its configuration, and answers about
 * the machine from the environment and the operating system. The paths, the system language, the
 * frame rate and quitting need a current engine. Choosing the data folder and mapping a locale
 * name do not use one, so they can run before it is made.
 */
#include "engine/Application.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FileReader.h"

const std::string& Application::persistentDataPath() {
    return Engine::Current().config().dataDir;
}
const std::string& Application::assetsPath() {
    return Engine::Current().config().assetsDir;
}

RuntimePlatform Application::platform() {
#if defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__APPLE__)
    return RuntimePlatform::OSXPlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

SystemLanguage Application::systemLanguage() {
    // A configured language wins over the environment, even when it maps to Unknown. After that
    // the first variable that is set and not empty decides alone, and English is used when none
    // is.
    const std::string& forced = Engine::Current().config().language;
    if (!forced.empty()) return LanguageFromLocale(forced);
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return LanguageFromLocale(v);
    return SystemLanguage::English;
}

SystemLanguage Application::LanguageFromLocale(const std::string& locale) {
    std::string lang;
    for (char c : locale) {
        // Reading stops at the first character that is not a letter, so "ko_KR.UTF-8" becomes "ko"
        // and "C.UTF-8" becomes "c". The cast matters because std::isalpha is undefined for
        // negative char values.
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lang == "ko" || lang == "korean") return SystemLanguage::Korean;
    if (lang == "en" || lang == "english" || lang == "c" || lang == "posix") return SystemLanguage::English;
    if (lang == "zh" || lang == "chinese") return SystemLanguage::Chinese;
    if (lang == "ja" || lang == "japanese") return SystemLanguage::Japanese;
    return SystemLanguage::Unknown;
}

int Application::targetFrameRate() {
    return Engine::Current().targetFrameRate();
}
void Application::SetTargetFrameRate(int fps) {
    Engine::Current().SetTargetFrameRate(fps);
}
void Application::Quit() {
    Engine::Current().RequestQuit();
}

std::string Application::ResolveDataDir(const std::optional<std::string>& requested) {
    namespace fs = std::filesystem;
    fs::path dir;
    if (requested && !requested->empty()) {
        dir = *requested;
    } else if (const char* env = std::getenv("QUADROP_DATA_DIR"); env && *env) {
        dir = env;
    } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        dir = fs::path(xdg) / "quadrop";
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        dir = fs::path(home) / ".local" / "share" / "quadrop";
    } else {
        dir = fs::temp_directory_path() / "quadrop";
    }
    // With an error code the call reports failure instead of throwing; the failure is logged and
    // the path is still returned, so a returned path does not prove that the folder exists.
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) Debug::LogError("Cannot create the data folder " + dir.string() + ": " + ec.message());
    return fs::absolute(dir, ec).string();
}

int SystemInfo::systemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // The product is widened to long long before dividing: 4194304 pages of 4096 bytes give 16384.
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

std::string SystemInfo::deviceModel() {
    std::string model, error;
    if (FileReader::Read("/sys/class/dmi/id/product_name", model, error, FileReader::kMaxSystemBytes)) {
        // Keeps the first line only; without a line break find returns npos and the whole text
        // stays.
        model = model.substr(0, model.find('\n'));
        if (!model.empty()) return model;
    }
    return "PC";
}

std::string SystemInfo::operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}
