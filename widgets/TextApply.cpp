/*
 * Builds an asset name from a base name and a language suffix, loads that text and writes it into
 * the label beside it; the suffix helper also serves TextList.
 */
#include "widgets/TextApply.h"

#include "data/ResManager.h"
#include "engine/Application.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/TextAsset.h"
#include "toolkit/UILabel.h"

QD_REGISTER_COMPONENT(TextApply)

const char* TextApply::LanguageSuffix() {
    return Application::systemLanguage() == SystemLanguage::Korean ? "_kor" : "_eng";
}

void TextApply::Apply() {
    UILabel* label = GetComponent<UILabel>();
    if (!label) return;
    auto text = ResManager::GetText(folder, fname + LanguageSuffix());
    // A missing asset blanks the label instead of leaving its earlier text.
    label->SetText(text ? text->text() : std::string());
}

void TextApply::Serialize(FieldArchive& ar) {
    ar.Field("folder", folder);
    ar.Field("fname", fname);
}
