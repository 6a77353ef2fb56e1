// Application and device facts, and the few application-level requests.
#pragma once

#include <optional>
#include <string>

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };
enum class SystemLanguage { Korean, English, Chinese, Japanese, Unknown };

class Application {
  public:
    static constexpr const char* kVersion = "1.0.0";

    static const std::string& persistentDataPath();
    static const std::string& assetsPath();
    static std::string version() { return kVersion; }
    static RuntimePlatform platform();
    static bool isEditor() { return false; }
    static bool isMobilePlatform() { return false; }
    static SystemLanguage systemLanguage();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static void Quit();

    // The data folder: the given folder, else $QUADROP_DATA_DIR, else
    // $XDG_DATA_HOME/quadrop, else ~/.local/share/quadrop. Created when missing.
    static std::string ResolveDataDir(const std::optional<std::string>& requested);
    // Language from the environment (LC_ALL, LC_MESSAGES, LANG).
    static SystemLanguage LanguageFromLocale(const std::string& locale);
};

class SystemInfo {
  public:
    static int systemMemorySize();  // MB
    static std::string deviceModel();
    static std::string operatingSystem();
};
