// One effect of a content row: what it does, when, and by how much.
#pragma once

class ContentsFunctionData {
  public:
    int _type = 0;
    int _condition = 0;
    float _value = 0;
};
