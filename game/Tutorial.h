// The one-time tutorial pages. `Tutorial` owns a screen layer ("Root/Tutorial",
// panel depth 10000, sorting order 1, so it draws and takes touches above the
// game and its popups) and shows one page template of "Tutorial/" on it at a
// time. A page is remembered as cleared under the int option named after it
// ("Option_Prefab_Tutorial_Heart" = 1) and never shown again.
//
// Show refuses while a page is open, when the page is cleared and when its
// template cannot be loaded (then it stays due). Close clears the page,
// destroys the whole layer and, after the basic page in the game scene,
// starts the game.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

class GameObject;
class BlockData;
class Material;
class Texture;

class Tutorial : public Component {
    QD_COMPONENT(Tutorial)
  public:
    enum class eTutorial : int {
        Prefab_Tutorial_Basic = 0,
        Prefab_Tutorial_Balloon = 1,
        Prefab_Tutorial_Heart = 2,
        Prefab_Tutorial_Lock = 3,
    };
    static constexpr int kCount = 4;
    static constexpr int BaseDepth = 10000;
    static constexpr const char* kFolder = "Tutorial/";
    static constexpr const char* kLayerName = "Tutorial";
    static constexpr const char* kBlurName = "BackgroundBlur";
    static constexpr int kBlurDepth = -10;
    static constexpr int kBlurWidth = 724;
    static constexpr int kBlurHeight = 1284;
    static constexpr float kBlurScale = 1.4f;

    // The enumeration name: the page's template name and its option key.
    static const char* Name(eTutorial tutorial);
    // The one of the loaded scene: made there on the first ask, as the program
    // registered it (app/AppServices); null, with a warning, when nothing did.
    static Tutorial* Instance();
    // Makes it in the loaded scene; the registry calls it when Find has none.
    static Tutorial* MakeInScene();
    // The layer when it exists; never makes one.
    static Tutorial* Find();
    static bool IsClear(eTutorial tutorial);
    // The pages a block placed on the board asks for: star, then heart, then
    // ice; each opens only when not cleared and no other page is up.
    // In a game, a page asked for too soon after the last one waits (TutorialPacer).
    static void ShowForBlock(const BlockData& block);
    bool IsShowing(eTutorial tutorial) const;

    void InitTutorial();
    // Opens the page; true when it is shown.
    bool Show(eTutorial tutorial);
    // The help: opens the page even when cleared; closing it opens the next page
    // of the four and changes nothing else (no game starts, nothing is marked).
    bool ShowAgain(eTutorial tutorial);
    // Closes the page whose CompTutorial is on `page`.
    void Close(GameObject* page);
    // Closes the open page whatever step it shows, as its last "Close" would;
    // the help stops instead of opening its next page. False with no page.
    bool Skip();

    // The open page's object, or null.
    GameObject* CurrentPage() const { return _page.Get(); }
    const std::shared_ptr<Texture>& backgroundTexture() const { return _backgroundTexture; }
    static const std::shared_ptr<Material>& backgroundMaterial() { return _backgroundMaterial; }

    // Pages open now (at most one).
    std::vector<eTutorial> shows;
    // Requests per page, shown or not; kept for the layer's life.
    int requestCount[kCount] = {0, 0, 0, 0};
    bool _replay = false;    // the open page was opened by ShowAgain
    bool _skipping = false;  // Skip is closing the page

    void OnDestroy() override;

  private:
    void AddBackground(GameObject* page);
    bool Open(eTutorial tutorial);

    static inline Handle<Tutorial> _instance;
    static inline std::shared_ptr<Material> _backgroundMaterial;
    std::shared_ptr<Texture> _backgroundTexture;
    Handle<GameObject> _page;
};
