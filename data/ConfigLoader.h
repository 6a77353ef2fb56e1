// Finds the address of a configuration document for this client version in
// the built-in text resource "Config", downloads it and hands its text to the
// caller. Failed downloads of the environment and connection documents are
// retried at once, up to 20 failures in a row of one type; a failed partial
// connection document reports success with an empty text.
//
// "Config" (path "", name "Config"):
//   <Root>
//     <Config ConfigName="aos" ConfigURL="http://host/{0}.{1}.{2}/env.xml"
//             ConnectConfigURL="..." ParticialConnectConfigURL="..."/>
//   </Root>
// {0}, {1}, {2} receive the major, middle and minor version numbers.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/Component.h"

class ConfigLoader : public Component {
    QD_COMPONENT(ConfigLoader)
  public:
    enum class eType { Envrionment = 0, Connect = 1, ParticialConnect = 2 };
    using ResultDownLoadConfig = std::function<void(bool isResult, const std::string& strResult)>;

    static constexpr int _failedMaxCount = 20;

    // The one built at start-up (app/AppServices); null, with a warning, when none was.
    static ConfigLoader* Instance();

    // The client version's three numbers, from the application version ("1.0.0").
    static void ClientVersion(int& major, int& middle, int& minor);

    void GetDownLoadConfig(eType type, ResultDownLoadConfig callback);
    std::string GetConfigURL(eType type, int majorVer, int middleVer, int minorVer) const;
    void End(eType type, bool isResult, ResultDownLoadConfig callback, const std::string& url,
             const std::string& strResult);
    void GetDownLoadParticialConnectConfig(ResultDownLoadConfig) {}

    static std::string GetConfigString() { return "aos"; }
    static std::string GetConfigKorea() { return "aos"; }
    static std::string GetConfigGlobal() { return "global_aos"; }
    static std::string GetConfigJapan() { return "japan_aos"; }
    static const char* TypeName(eType type);

    std::map<eType, std::string> _strConfig = {{eType::Envrionment, "ConfigURL"},
                                               {eType::Connect, "ConnectConfigURL"},
                                               {eType::ParticialConnect, "ParticialConnectConfigURL"}};
    eType _lastType = eType::Envrionment;
    int _failedCount = 0;

  private:
    Routine DownLoadConfig(eType type, std::string url, ResultDownLoadConfig callback);
};
