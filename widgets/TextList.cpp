/*
 * Chooses a list, the assigned one first and the one beside it second, then appends a single
 * localized text to it.
 */
#include "widgets/TextList.h"

#include "data/ResManager.h"
#include "engine/FieldArchive.h"
#include "engine/GameObject.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/TextAsset.h"
#include "toolkit/UITextList.h"
#include "widgets/TextApply.h"

QD_REGISTER_COMPONENT(TextList)

void TextList::Start() {
    UITextList* list = textList.Get();
    if (!list) list = GetComponent<UITextList>();
    if (!list) return;
    auto text = ResManager::GetText(folder, fname + TextApply::LanguageSuffix());
    // A missing asset still adds an entry, an empty one, because Add runs either way.
    list->Add(text ? text->text() : std::string());
}

void TextList::Serialize(FieldArchive& ar) {
    ar.Field("textList", textList);
    ar.Field("folder", folder);
    ar.Field("fname", fname);
}
