// Fills the label on its object with a text asset in the device's language:
// (folder, fname + "_kor") on a Korean system, (folder, fname + "_eng") otherwise.
#pragma once

#include <string>

#include "engine/Component.h"

class TextApply : public Component {
    QD_COMPONENT(TextApply)
  public:
    std::string folder;
    std::string fname;

    // "_kor" or "_eng" by the system language.
    static const char* LanguageSuffix();
    void Apply();
    void Start() override { Apply(); }
    void Serialize(FieldArchive& ar) override;
};
