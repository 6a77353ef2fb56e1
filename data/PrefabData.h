// A template object named by resource folder and name.
#pragma once

#include <string>

class PrefabData {
  public:
    std::string _folder;
    std::string _prefab;
    bool IsActive() const { return !_prefab.empty(); }
};
