/*
 * Looks a text id up in two tables in turn and writes the result to the label.
 */
#include "widgets/LanguageApply.h"

#include "data/TableManager.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "toolkit/UILabel.h"

QD_REGISTER_COMPONENT(LanguageApply)

void LanguageApply::Apply() {
    UILabel* label = GetComponent<UILabel>();
    if (!label) return;
    std::string text = TableManager::String(_languageID);
    // When this lookup is empty too, the label is still set, so its earlier text is cleared.
    if (text.empty()) text = TableManager::CommonString(_languageID);
    label->SetText(text);
}

void LanguageApply::Serialize(FieldArchive& ar) {
    ar.Field("_languageID", _languageID);
}
