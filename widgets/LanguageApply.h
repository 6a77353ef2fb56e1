// Gives the label on its object the text of a text id when the object is
// created: the id's text, else its common text.
#pragma once

#include "engine/Component.h"

class LanguageApply : public Component {
    QD_COMPONENT(LanguageApply)
  public:
    int _languageID = 0;

    void Apply();
    void Awake() override { Apply(); }
    void Serialize(FieldArchive& ar) override;
};
