// A character effect that applies once a condition is met.
#pragma once

#include "data/CharacterFunctionData.h"

class NeedConditionCharacterFunctionData {
  public:
    int _needConditionType = 0;
    int _needConditionValue = 0;
    CharacterFunctionData _characterFunction;
};
