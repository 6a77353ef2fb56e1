// A skeletal animation named by a table row: folder, data name and scale.
#pragma once

#include <string>

class SpineData {
  public:
    std::string _folder;
    std::string _data;
    float _scale = 0;
};
