/*
 * Switches a label to another text id.
 */
#include "widgets/ToolkitExtension.h"

#include "data/TableManager.h"
#include "engine/GameObject.h"
#include "toolkit/UILabel.h"
#include "widgets/LanguageApply.h"

void ToolkitExtension::SetLanguage(UILabel* label, int languageCode) {
    if (!label) return;
    // Without this component the text still changes, but the id is not stored.
    if (LanguageApply* apply = label->GetComponent<LanguageApply>()) apply->_languageID = languageCode;
    label->SetText(TableManager::String(languageCode));
}
