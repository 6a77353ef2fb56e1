// Adds a text asset in the device's language (as TextApply picks it) as one
// paragraph to a text list when it first runs.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

class UITextList;

class TextList : public Component {
    QD_COMPONENT(TextList)
  public:
    Handle<UITextList> textList;  // the one on this object when empty
    std::string folder;
    std::string fname;

    void Start() override;
    void Serialize(FieldArchive& ar) override;
};
