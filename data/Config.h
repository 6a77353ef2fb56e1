// The environment, connection and partial connection settings, parsed from
// the configuration documents a caller downloads (ConfigLoader). Lookups of a
// key nobody set give "". Config is a documented static store, main thread only.
//
// Documents: <Root><Setting Environment="KEY" Value="..."/>...</Root> for the
// environment; <Root><Item Name="KEY" Value="..."/>...</Root> for the other two.
#pragma once

#include <map>
#include <string>

class Config {
  public:
    // Each parse replaces its dictionary whole; unreadable text empties it (logged).
    static void InitEnvironmentConfig(const std::string& text);
    static void InitConnectConfig(const std::string& text);
    static void InitParticialConnectConfig(const std::string& text);

    static std::string GetEnvironmentConfig(const std::string& key);
    // The partial connection value when the key is there, else the connection value.
    static std::string GetConnectConfig(const std::string& key);

    static inline std::map<std::string, std::string> _dicEnvironmentConfig;
    static inline std::map<std::string, std::string> _dicParticialConnectConfig;
    static inline std::map<std::string, std::string> _dicConnectConfig;

  private:
    static void Parse(const std::string& text, const char* keyAttribute,
                      std::map<std::string, std::string>& into);
};
