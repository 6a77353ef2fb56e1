/*
 * Defaults for a board whose host brings no feedback of its own: sound and haptic calls do
 * nothing, and a lookup joins folder and name as they stand, so the folder must end in its slash.
 */
#include "board/BoardFeedback.h"

#include "engine/Instantiate.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TemplateAsset.h"

void BoardFeedback::PlayGroupClearSound(int) {}

void BoardFeedback::CancelHaptics() {}

std::shared_ptr<TemplateAsset> BoardFeedback::FindTemplate(const std::string& folder,
                                                           const std::string& name) {
    return AssetCast<TemplateAsset>(AssetDatabase::Current().TryLoad(folder + name, AssetKind::Template));
}

GameObject* BoardFeedback::InstantiateEffect(const std::shared_ptr<TemplateAsset>& tmpl, GameObject* parent) {
    return Instantiate(tmpl, parent);
}
