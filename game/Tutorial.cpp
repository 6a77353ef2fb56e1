/*
 * Shows tutorial pages one at a time on a layer of their own and remembers which ones the player
 * has closed. A block's features ask for pages through ShowForBlock, which lets the pacer delay
 * them; Show then refuses cleared pages, and Open builds the page from its template. Close
 * destroys the whole layer, so state kept in it lasts for one page only. ShowAgain takes a second
 * path, a replay that ignores and leaves alone the cleared marks and moves on to the next page at
 * each Close.
 */
#include "game/Tutorial.h"

#include <algorithm>
#include <string>

#include "board/BlockData.h"
#include "data/ResManager.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Services.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture.h"
#include "framework/PopupBackground.h"
#include "framework/SceneDirector.h"
#include "framework/SceneRoot.h"
#include "framework/SoundManager.h"
#include "framework/base/Option.h"
#include "game/CompTutorial.h"
#include "game/GameScene.h"
#include "game/TutorialPacer.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UITexture.h"

QD_REGISTER_COMPONENT(Tutorial)

const char* Tutorial::Name(eTutorial tutorial) {
    // The text is both the template's name and the option key of the cleared mark, so changing one
    // makes that page due again for players who have seen it.
    switch (tutorial) {
        case eTutorial::Prefab_Tutorial_Basic:
            return "Prefab_Tutorial_Basic";
        case eTutorial::Prefab_Tutorial_Balloon:
            return "Prefab_Tutorial_Balloon";
        case eTutorial::Prefab_Tutorial_Heart:
            return "Prefab_Tutorial_Heart";
        case eTutorial::Prefab_Tutorial_Lock:
            return "Prefab_Tutorial_Lock";
    }
    return "";
}

Tutorial* Tutorial::Find() {
    return _instance.Get();
}

// A block may need several pages. Once one is open, Show refuses the others; they stay uncleared,
// so a later block can ask again.
void Tutorial::ShowForBlock(const BlockData& d) {
    const bool star = d._type == BlockData::Type::Star;
    const bool heart = d._heartCount > 0;
    const bool ice = d._iceBlockCount > 0;
    if (!star && !heart && !ice) return;
    Tutorial* tutorial = Instance();
    if (!tutorial) return;
    TutorialPacer* pacer = TutorialPacer::Find();
    auto ask = [&](eTutorial page) {
        // In a game the pacer keeps pages apart; the page then opens later.
        if (pacer && !IsClear(page) && !tutorial->IsShowing(page) && pacer->Hold(page)) return;
        tutorial->Show(page);
    };
    if (star) ask(eTutorial::Prefab_Tutorial_Balloon);
    if (heart) ask(eTutorial::Prefab_Tutorial_Heart);
    if (ice) ask(eTutorial::Prefab_Tutorial_Lock);
}

bool Tutorial::IsShowing(eTutorial tutorial) const {
    return std::find(shows.begin(), shows.end(), tutorial) != shows.end();
}

Tutorial* Tutorial::Instance() {
    return Services::Get<Tutorial>();
}

Tutorial* Tutorial::MakeInScene() {
    GameObject* layer = GameObject::Create(kLayerName, SceneRoot::Get());
    Tutorial* t = layer->AddComponent<Tutorial>();
    UIPanel* panel = layer->AddComponent<UIPanel>();
    panel->SetDepth(BaseDepth);
    panel->SetStartingRenderQueue(BaseDepth);
    panel->SetSortingOrder(1);
    _instance = t;
    t->InitTutorial();
    return t;
}

void Tutorial::InitTutorial() {
    _backgroundTexture = PopupBackground::MakeTexture();
    _backgroundMaterial = PopupBackground::MakeBlurMaterial();
}

bool Tutorial::IsClear(eTutorial tutorial) {
    // A page never closed has no stored value and reads as 0, not cleared.
    return Option::GetOption(std::string_view(Name(tutorial)), 0) == 1;
}

bool Tutorial::ShowAgain(eTutorial tutorial) {
    const int slot = static_cast<int>(tutorial);
    if (slot < 0 || slot >= kCount || !shows.empty()) return false;
    // Set before Open and taken back if it fails. A flag left on would make the next ordinary
    // Close act as a replay and never store the cleared mark.
    _replay = true;
    const bool shown = Open(tutorial);
    if (!shown) _replay = false;
    return shown;
}

bool Tutorial::Show(eTutorial tutorial) {
    const int slot = static_cast<int>(tutorial);
    if (slot < 0 || slot >= kCount) return false;
    // Counted before the refusals below, so the counter includes requests that open nothing.
    ++requestCount[slot];
    if (!shows.empty()) return false;
    if (IsClear(tutorial)) return false;
    return Open(tutorial);
}

bool Tutorial::Open(eTutorial tutorial) {
    GameObject* page = ResManager::GetObject_Inst(kFolder, Name(tutorial), gameObject());
    if (!page) {
        // Not cleared, so the page is due again next time.
        Debug::LogWarning(std::string("Tutorial: page template \"") + kFolder + Name(tutorial) +
                          "\" is missing");
        return false;
    }
    CompTutorial* comp = page->GetComponent<CompTutorial>();
    if (!comp) comp = page->AddComponent<CompTutorial>();
    comp->SetTutorial(tutorial);
    // The page's buttons click like every other button of the game.
    if (SoundManager* sound = SoundManager::Instance()) sound->UpdateButtonSound(page);
    // Recorded only once the page exists. A failed Open leaves shows empty, so it does not block
    // later requests.
    shows.push_back(tutorial);
    _page = page;
    // The blurred backdrop is left out on devices below memory class 3.
    if (PopupBackground::MemoryClass() >= 3) AddBackground(page);
    return true;
}

void Tutorial::AddBackground(GameObject* page) {
    GameObject* o = GameObject::Create(kBlurName, page);
    // First among the page's children, with the page's own content after it.
    o->SetSiblingIndex(0);
    o->transform().localScale = glm::vec3(kBlurScale, kBlurScale, 1.0f);
    UITexture* tex = o->AddComponent<UITexture>();
    tex->SetDepth(kBlurDepth);
    tex->SetDimensions(kBlurWidth, kBlurHeight);
    tex->SetMainTexture(_backgroundTexture);
    tex->SetMaterial(_backgroundMaterial);
    tex->SetType(UITexture::Type::Sliced);
    tex->SetColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
}

void Tutorial::Close(GameObject* page) {
    CompTutorial* comp = page ? page->GetComponent<CompTutorial>() : nullptr;
    if (!comp) {
        Debug::LogWarning("Tutorial.Close: the object has no tutorial page");
        return;
    }
    // Read first, because the page goes with the layer destroyed below.
    const eTutorial tutorial = comp->GetTutorial();
    std::erase(shows, tutorial);
    if (TutorialPacer* pacer = TutorialPacer::Find()) pacer->NoteClosed();
    if (_replay) {
        // The help walks through the pages; nothing else happens.
        _replay = false;
        // Let go before the layer is destroyed, so Find() does not return a layer on its way out.
        if (_instance.Get() == this) _instance.Reset();
        _page.Reset();
        GameObject::Destroy(gameObject());
        // Pages follow in enum order: page 0 leads to page 1, and after page kCount - 1 the walk
        // ends. A skip ends it at once.
        const int next = static_cast<int>(tutorial) + 1;
        if (next < kCount && !_skipping)
            if (Tutorial* layer = Instance()) layer->ShowAgain(static_cast<eTutorial>(next));
        return;
    }
    // Stored on closing, not on opening, so a page lost to a scene change is shown again.
    Option::SetOption(std::string_view(Name(tutorial)), 1);
    // The layer goes with its pages; the next request builds a new one.
    if (_instance.Get() == this) _instance.Reset();
    _page.Reset();
    GameObject::Destroy(gameObject());

    // The game scene's InitGame runs when the basic page closes; closing the other pages does not
    // call it.
    if (tutorial == eTutorial::Prefab_Tutorial_Basic)
        if (GameScene* scene = dynamic_cast<GameScene*>(SceneDirector::GetCurScene())) scene->InitGame();
}

bool Tutorial::Skip() {
    GameObject* page = _page.Get();
    CompTutorial* comp = page ? page->GetComponent<CompTutorial>() : nullptr;
    // A page already closing is left alone, so it is not closed twice.
    if (!comp || comp->isClose) return false;
    comp->isClose = true;
    // Stops a replay from opening the next page. An ordinary page is still marked as cleared, as
    // with a normal close.
    _skipping = true;
    Close(page);
    return true;
}

void Tutorial::OnDestroy() {
    // The comparison keeps an old layer from clearing the handle of a newer one.
    if (_instance.Get() == this) _instance.Reset();
}
