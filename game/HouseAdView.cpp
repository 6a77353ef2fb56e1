/*
 * Draws a full-screen advertisement with a countdown, and a banner strip, both assembled in code
 * from sprites and labels. Install() connects them to the platform's hooks. Present() builds the
 * view, Update() runs the clock, CountdownOver() decides whether it counts as watched, and
 * Finish() or OnDestroy() reports that through _done, which is emptied before it is called so that
 * the caller hears one answer. The banner is a separate object shared by the networks that asked
 * for it.
 */
#include "game/HouseAdView.h"

#include <algorithm>
#include <cmath>

#include "data/ResManager.h"
#include "engine/Debug.h"
#include "engine/DesignSize.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Settings.h"
#include "engine/Time.h"
#include "engine/TypeRegistry.h"
#include "engine/assets/Texture.h"
#include "framework/PopupManager.h"
#include "framework/SceneRoot.h"
#include "platform/Platform.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UISprite.h"
#include "toolkit/UITexture.h"

QD_REGISTER_COMPONENT(HouseAdView)
QD_REGISTER_COMPONENT(HouseAdBanner)

namespace {

constexpr const char* kCommonFolder = "Common/";
constexpr const char* kCommonAtlas = "Prefab_Common_UI";
constexpr const char* kBlockFolder = "InGame/Block/";
constexpr const char* kBlockAtlas = "Prefab_Battle_Block";
constexpr const char* kFontFolder = "Font/";
constexpr const char* kFont = "Global_Dynamic";
constexpr int kBannerWidth = DesignSize::kWidth;
constexpr int kBannerHeight = 96;  // below the item buttons of the game screen

// Positions are relative to the parent. Callers pass sliced for surfaces stretched to a given
// size, such as the card and the strip, and leave it off for pictures.
UISprite* AddSprite(GameObject* parent, const char* name, const char* folder, const char* atlas,
                    const char* sprite, glm::vec2 pos, glm::ivec2 size, glm::vec4 color, int depth,
                    bool sliced) {
    GameObject* o = GameObject::Create(name, parent);
    auto* s = o->AddComponent<UISprite>();
    ResManager::SetAtlas(s, folder, atlas);
    s->SetSpriteName(sprite);
    s->SetType(sliced ? UISprite::Type::Sliced : UISprite::Type::Simple);
    s->SetDimensions(size.x, size.y);
    s->SetColor(color);
    s->SetDepth(depth);
    o->transform().localPosition = {pos, 0.0f};
    return s;
}

UILabel* AddLabel(GameObject* parent, const char* name, const std::string& text, glm::vec2 pos, int width,
                  int fontSize, glm::vec4 color, int depth) {
    GameObject* o = GameObject::Create(name, parent);
    auto* l = o->AddComponent<UILabel>();
    ResManager::SetFont(l, kFontFolder, kFont);
    l->SetFontSize(fontSize);
    // The box is 16 units higher than the font, so size 40 gets a height of 56; a text too long
    // for the width is shrunk to fit it.
    l->SetDimensions(width, fontSize + 16);
    l->SetOverflowMethod(UILabel::Overflow::ShrinkContent);
    l->SetAlignment(UILabel::Alignment::Center);
    l->SetColor(color);
    l->SetDepth(depth);
    l->SetText(text);
    o->transform().localPosition = {pos, 0.0f};
    return l;
}

// Everything under the advertisement hits this and goes no further.
void SwallowTouches(GameObject* o, float width, float height) {
    auto* collider = o->AddComponent<BoxCollider>();
    collider->size = {width, height, 1.0f};
}

const char* TitleOf(const HouseAdRequest& request) {
    // Any kind other than Rewarded gets the second title.
    return request.kind == HouseAdRequest::Kind::Rewarded ? "Quadrop \xE2\x80\x94 watch for your reward!"
                                                          : "Quadrop \xE2\x80\x94 remove ads forever!";
}

}  // namespace

void HouseAdView::Install() {
    HouseAd& hooks = Platform::houseAd();
    // The callback is received by value and moved along until the view owns it.
    hooks.present = [](const HouseAdRequest& request, HouseAd::Done done) {
        HouseAdView::Present(request, std::move(done));
    };
    hooks.bannerVisible = [](const std::string& network, bool visible) {
        HouseAdView::SetBannerVisible(network, visible);
    };
}

HouseAdView* HouseAdView::Find() {
    GameObject* o = SceneRoot::FindChild(kObjectName);
    // An object already marked as destroyed counts as absent, so a new advertisement can be
    // presented while the old one is still being removed.
    return o && !o->IsDestroyed() ? o->GetComponent<HouseAdView>() : nullptr;
}

HouseAdView* HouseAdView::Present(const HouseAdRequest& request, HouseAd::Done done) {
    if (!Engine::HasCurrent()) {
        // Nothing to draw on: the advertisement ends as the settings say.
        if (done) done(Settings::GetBool("ads.desktop.watched", true));
        return nullptr;
    }
    // Only one advertisement is shown at a time. The newcomer's callback is answered false at
    // once, and the returned view belongs to the earlier request, whose own callback stays in
    // place.
    if (HouseAdView* shown = Find()) {
        Debug::LogWarning("HouseAdView: an advertisement is already on screen; the new one is skipped");
        if (done) done(false);
        return shown;
    }
    GameObject* o = GameObject::Create(kObjectName, SceneRoot::Get());
    auto* view = o->AddComponent<HouseAdView>();
    // These fields are set before Build(), which ends by showing _secondsLeft on the countdown
    // label.
    view->_done = std::move(done);
    view->_secondsLeft = HouseAd::Seconds();
    view->_autoWatched = Settings::GetBool("ads.desktop.watched", true);
    view->Build(request);
    Debug::Log("HouseAdView: " + request.network + " " + request.placement + " shown");
    // With no time to count, Update() would return early and never reach the end of the countdown,
    // so it is ended here.
    if (view->_secondsLeft <= 0.0f) view->CountdownOver();
    return view;
}

UIButton* HouseAdView::closeButton() const {
    return _closeButton.Get();
}

void HouseAdView::Build(const HouseAdRequest& request) {
    GameObject* root = gameObject();
    auto* panel = root->AddComponent<UIPanel>();
    panel->SetDepth(kDepth);
    panel->SetStartingRenderQueue(kDepth);

    // A bright backdrop wider than any letterbox, taking every touch.
    UISprite* back = AddSprite(root, "Backdrop", kCommonFolder, kCommonAtlas, "white", {0, 0}, {4000, 4000},
                               {0.30f, 0.62f, 0.96f, 1.0f}, 0, true);
    SwallowTouches(back->gameObject(), 4000.0f, 4000.0f);
    // Falling blocks in the backdrop.
    const struct {
        const char* sprite;
        float x, y, size;
    } falling[] = {{"Block_2_S", 300, 560, 70},  {"Block_3_S", -230, 470, 50}, {"Block_1_S", -310, -560, 80},
                   {"Block_3_S", 290, -500, 70}, {"Block_2_S", 220, -590, 50}, {"Block_1_S", 300, 430, 56}};
    // Depths rise from the backdrop at 0 through these blocks at 1, the card at 2, the logo at 3
    // and the contents at 4 to the countdown text at 5 and the close button at 10. A new element
    // needs a depth that fits this order.
    for (const auto& f : falling)
        AddSprite(root, "Falling", kBlockFolder, kBlockAtlas, f.sprite, {f.x, f.y},
                  {int(f.size), int(f.size)}, {1, 1, 1, 0.55f}, 1, false);

    AddSprite(root, "Card", kCommonFolder, kCommonAtlas, "popup_panel", {0, -120}, {640, 720}, {1, 1, 1, 1},
              2, true);

    GameObject* logo = GameObject::Create("Logo", root);
    auto* logoTex = logo->AddComponent<UITexture>();
    logoTex->SetMainTexture(AssetCast<Texture>(ResManager::GetTexture2D(kCommonFolder, "Title_Logo")));
    logoTex->SetDimensions(600, 247);
    logoTex->SetDepth(3);
    logo->transform().localPosition = {0.0f, 380.0f, 0.0f};

    UILabel* title =
        AddLabel(root, "Title", TitleOf(request), {0, 160}, 580, 40, {0.38f, 0.24f, 0.13f, 1}, 4);
    (void)title;

    const char* blocks[] = {"Block_1_L", "Block_2_L", "Block_3_L"};
    // The three centres lie at x = -190, 0 and 190.
    for (int i = 0; i < 3; ++i)
        AddSprite(root, blocks[i], kBlockFolder, kBlockAtlas, blocks[i], {-190.0f + 190.0f * i, -10.0f},
                  {160, 160}, {1, 1, 1, 1}, 4, false);
    AddLabel(root, "Pitch", "Merge four blocks into a big one!", {0, -150}, 580, 32, {0.38f, 0.24f, 0.13f, 1},
             4);
    AddLabel(root, "NoAds", "No ads, no waiting: play on!", {0, -200}, 580, 28, {0.55f, 0.4f, 0.28f, 1}, 4);

    _countdownBack = AddSprite(root, "CountdownBack", kCommonFolder, kCommonAtlas, "btn_orange", {0, -330},
                               {420, 100}, {1, 1, 1, 1}, 4, true);
    // Created empty; ShowSecondsLeft() at the end of this method writes the first text, so the
    // handle has to be set before that call.
    _countdown = AddLabel(root, "Countdown", "", {0, -326}, 380, 40, {1, 1, 1, 1}, 5);
    if (UILabel* label = _countdown.Get())
        label->SetEffect(UILabel::Effect::Shadow, {0.3f, 0.15f, 0.05f, 0.6f}, {2, -2});

    // The close button, top left, away from the game's pause button (top right) and item
    // buttons (bottom), so taps meant for the game do not close it: dimmed with "SKIP"
    // until the countdown is over.
    UISprite* close = AddSprite(root, "Close", kCommonFolder, kCommonAtlas, "btn_close", {-300, 580},
                                {76, 76}, {1, 1, 1, 0.6f}, 10, false);
    // The touch area is 96 units wide for a picture of 76, which leaves 10 extra units on each
    // side.
    SwallowTouches(close->gameObject(), 96.0f, 96.0f);
    auto* button = close->gameObject()->AddComponent<UIButton>();
    // The click function holds a handle instead of a plain pointer, so a click that arrives after
    // the view has gone does nothing.
    Handle<HouseAdView> self(this);
    button->AddOnClick([self] {
        if (HouseAdView* v = self.Get()) v->Close();
    });
    _closeSprite = close;
    _closeButton = button;
    _closeLabel = AddLabel(root, "CloseLabel", "SKIP", {-190, 580}, 140, 32, {1, 1, 1, 0.85f}, 10);
    ShowSecondsLeft();
}

void HouseAdView::ShowSecondsLeft() {
    // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only when the time is really over.
    // The label is rewritten only when this whole number changes.
    const int seconds = static_cast<int>(std::ceil(_secondsLeft));
    if (seconds == _shownSeconds) return;
    _shownSeconds = seconds;
    if (UILabel* label = _countdown.Get())
        label->SetText(seconds > 0 ? Format("Reward in {0} s", seconds)
                                   : std::string("Thanks for watching!"));
}

void HouseAdView::Update() {
    // Unscaled time keeps the countdown running while the game's own time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime();
    // A negative _autoCloseIn means that no automatic close is pending. Once it is set, this
    // branch replaces the countdown and ends the view with the result already decided.
    if (_autoCloseIn >= 0.0f) {
        _autoCloseIn -= dt;
        Time::KeepAwakeRealtime(std::max(0.0f, _autoCloseIn));
        if (_autoCloseIn < 0.0f) Finish(_watched);
        return;
    }
    // After a watched countdown without automatic closing, the view stays as it is and waits for
    // the close button.
    if (_watched || _secondsLeft <= 0.0f) return;
    _secondsLeft = std::max(0.0f, _secondsLeft - dt);
    // The fraction is the time until the displayed number changes: with 3.4 seconds left the label
    // reads 4, and it turns to 3 after another 0.4 seconds.
    Time::KeepAwakeRealtime(_secondsLeft - std::floor(_secondsLeft));
    ShowSecondsLeft();
    // Reached once per view: the call sets _watched or starts the closing delay, and either one
    // makes later updates return before this point.
    if (_secondsLeft <= 0.0f) CountdownOver();
}

void HouseAdView::CountdownOver() {
    _secondsLeft = 0.0f;
    // Comes before the branch below, because "Skipped" has to replace the closing text that this
    // call writes.
    ShowSecondsLeft();
    if (!_autoWatched) {
        // The player is taken to skip it: it goes by itself, not watched.
        if (UILabel* label = _countdown.Get()) label->SetText("Skipped");
        if (UISprite* back = _countdownBack.Get()) back->SetSpriteName("btn_gray");
        // This delay starts whatever the autoClose setting says, and _watched stays false, so
        // Finish() will report a skipped advertisement.
        _autoCloseIn = kAutoCloseDelay;
        return;
    }
    // The turning point for the result: Close() reports false before this line has run and true
    // afterwards.
    _watched = true;
    if (UILabel* label = _closeLabel.Get()) label->SetText("CLOSE");
    if (UISprite* back = _countdownBack.Get()) back->SetSpriteName("btn_green");
    if (UISprite* sprite = _closeSprite.Get()) sprite->SetColor({1, 1, 1, 1});
    // With the setting off, _autoCloseIn stays negative and only the close button ends the view.
    if (Settings::GetBool("ads.desktop.autoClose", true)) _autoCloseIn = kAutoCloseDelay;
}

void HouseAdView::Close() {
    Finish(_watched);
}

void HouseAdView::Finish(bool watched) {
    // Taken out of the member before the object is destroyed, so OnDestroy() finds nothing left to
    // report and a second Finish() stays silent.
    HouseAd::Done done = std::move(_done);
    // Cleared explicitly, since moving from a function object need not leave it empty.
    _done = nullptr;
    if (!gameObject()->IsDestroyed()) GameObject::Destroy(gameObject());
    if (!done) return;
    Debug::Log(std::string("HouseAdView: ") + (watched ? "watched" : "skipped"));
    // Called last and from a local, so the callback may present another advertisement: Find()
    // already passes over this view, and no member is used after the call.
    done(watched);
}

void HouseAdView::OnDestroy() {
    // Gone with its scene before closing: the advertisement was not watched.
    HouseAd::Done done = std::move(_done);
    _done = nullptr;
    if (done) done(false);
}

GameObject* HouseAdView::FindBanner() {
    GameObject* o = SceneRoot::FindChild(kBannerName);
    return o && !o->IsDestroyed() ? o : nullptr;
}

void HouseAdView::SetBannerVisible(const std::string& network, bool visible) {
    if (!Engine::HasCurrent()) return;
    GameObject* banner = FindBanner();
    // Hiding removes only this network's claim. If two networks asked for the banner and one hides
    // it, the strip stays; it is destroyed when the last claim goes, or at once if it has no
    // HouseAdBanner to hold claims.
    if (!visible) {
        if (!banner) return;
        HouseAdBanner* state = banner->GetComponent<HouseAdBanner>();
        if (state) state->networks.erase(network);
        if (!state || state->networks.empty()) GameObject::Destroy(banner);
        return;
    }
    // A banner already on screen is not built again; the network is just added to its claims.
    if (banner) {
        if (HouseAdBanner* state = banner->GetComponent<HouseAdBanner>()) state->networks.insert(network);
        return;
    }
    Debug::Log("HouseAdView: banner of " + network + " shown");
    banner = GameObject::Create(kBannerName, SceneRoot::Get());
    banner->AddComponent<HouseAdBanner>()->networks.insert(network);
    auto* panel = banner->AddComponent<UIPanel>();
    // Over the game screen (its panels go up to a few hundred) and under every popup,
    // page and message box, and under the dimming a modal one puts one below its own depth:
    // the dimming covers the banner as it covers the rest of the game.
    constexpr int kBannerDepth = PopupManager::BaseDepth - PopupManager::DepthStep;
    panel->SetDepth(kBannerDepth);
    panel->SetStartingRenderQueue(kBannerDepth);
    // Half the strip's height above the bottom edge: -640 + 48 = -592, so the strip covers y from
    // -640 to -544.
    banner->transform().localPosition = {0.0f, -640.0f + kBannerHeight / 2.0f, 0.0f};
    UISprite* strip = AddSprite(banner, "Strip", kCommonFolder, kCommonAtlas, "white", {0, 0},
                                {kBannerWidth, kBannerHeight}, {1.0f, 0.86f, 0.35f, 1.0f}, 0, true);
    // The collider has the strip's full size, so a tap on the banner does not reach the game
    // beneath it.
    SwallowTouches(strip->gameObject(), kBannerWidth, kBannerHeight);
    const char* blocks[] = {"Block_1_S", "Block_2_S", "Block_3_S"};
    // The small blocks stand at x = -300, -250 and -200, to the left of the text centred at 60.
    for (int i = 0; i < 3; ++i)
        AddSprite(banner, blocks[i], kBlockFolder, kBlockAtlas, blocks[i], {-300.0f + 50.0f * i, 0.0f},
                  {44, 44}, {1, 1, 1, 1}, 1, false);
    AddLabel(banner, "Text", "Quadrop \xE2\x80\x94 play ad-free!", {60, 0}, 480, 36, {0.38f, 0.24f, 0.13f, 1},
             2);
}
