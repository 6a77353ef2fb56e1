// The deployment's cipher key as the server takes it: 32 characters, and
// never the development key that ships in the game's assets/settings.xml
// (every copy of the game has that one) unless local testing is asked for.
#pragma once

#include <string>

class ServerKey {
  public:
    // "" when `key` may be served with; otherwise why not, with how to make one.
    static std::string Problem(const std::string& key, const std::string& shippedKey);
    // A fresh key: 32 random lower-case letters and digits ("" without random bytes).
    static std::string Make();
};
