// One effect of a character row, with its growth per enchant level.
#pragma once

class CharacterFunctionData {
  public:
    int _type = 0;
    int _condition = 0;
    float _value = 0;
    float _enchantValue = 0;
};
