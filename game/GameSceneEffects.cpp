// The game scene's effects: the effect layers, the play counter's heart
// breaking and coming back, the board shaking when few plays are left, the
// combo and score effects of a group clear, the hearts flying to the play
// counter, and haptic feedback. None of it changes the game's counters except
// through the rules.
#include <algorithm>
#include <string>

#include "board/Block.h"
#include "board/BoardClipping.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/Shaking.h"
#include "board/TweenJump.h"
#include "data/ResManager.h"
#include "engine/GameObject.h"
#include "game/EffectPlay.h"
#include "game/GameRules.h"
#include "game/GameScene.h"
#include "platform/Platform.h"
#include "toolkit/UILabel.h"
#include "toolkit/UIPanel.h"

namespace {
// A missing object or label is passed over silently, so the effect still plays with the text its
// template holds.
void SetEffectLabel(GameObject* fx, const char* path, const std::string& text) {
    if (GameObject* l = fx->Find(path))
        if (UILabel* label = l->GetComponent<UILabel>()) label->SetText(text);
}
}  // namespace

GameObject* GameScene::MakeFxLayer(const char* name, const glm::vec3& pos, int depth) {
    GameObject* layer = GameObject::Create(name, _sceneRoot.Get());
    layer->transform().localPosition = pos;
    layer->AddComponent<UIPanel>()->SetDepth(depth);
    return layer;
}

// The tuning's vibrations are the device's haptic kinds by number.
static_assert(static_cast<int>(GameFactor::Vibration::HeavyImpact) ==
              static_cast<int>(Haptics::HapticType::HeavyImpact));
// GroupClearEffects casts the tuning's number straight to HapticType, so a renumbering at either
// of these two values has to stop the build.
static_assert(static_cast<int>(GameFactor::Vibration::None) == static_cast<int>(Haptics::HapticType::None));

// The player's wave setting decides here, so callers need no check of their own.
void GameScene::Haptic(Haptics::HapticType kind) {
    if (profile().IsOn(PlayerProfile::eMenu::wave)) Platform::Haptic().Haptic(kind);
}

// Returns null when no template has that name; callers test for it and go on without the effect.
GameObject* GameScene::SpawnEffect(const std::string& name, GameObject* parent) {
    auto tmpl = ResManager::GetObject("InGame/Fx/", name);
    return tmpl ? ResManager::Instantiate(tmpl, parent) : nullptr;
}

// Moves the effect sideways only, so that its full width fits. With a half width of 100 the limit
// is 260, and an effect at x = 300 is pulled back to 260. The half width must not exceed 360, as
// std::clamp needs its low bound at or below its high one.
void GameScene::KeepOnScreen(GameObject* fx, float halfWidth) {
    // World x is design pixels from the centre of the 720-wide design area.
    glm::vec3 world = fx->transform().position();
    const float limit = 360.0f - halfWidth;
    world.x = std::clamp(world.x, -limit, limit);
    fx->transform().SetPosition(world);
}

void GameScene::PlayCountLostEffect() {
    if (GameObject* fx = SpawnEffect("Prefab_PlayCountFx", _playCountFx.Get()))
        EffectPlay::Play(fx, "HeartCrash");
}

void GameScene::ShakeBoard() {
    const GameFactor* factor = _gameFactor.Get();
    BoardManager* board = _boardManager.Get();
    if (!factor || !board) return;
    if (BoardClipping* clipping = board->_boardClipping.Get())
        if (Shaking* shaker = clipping->shaking())
            shaker->StartShaking(factor->_boardShakingTime, factor->_boardShakingAmount);
}

void GameScene::GroupClearEffects(const Block& block, int score) {
    const InGameData* data = _inGameData.Get();
    const GameFactor* factor = _gameFactor.Get();
    if (!data || !factor) return;
    // The first clear of a combo shows no count; the label starts at 2.
    if (data->_combo > 1) {
        if (GameObject* fx = SpawnEffect("Prefab_ComboFx", _fxRoot.Get())) {
            SetEffectLabel(fx, "Labels/CountLabel", std::to_string(data->_combo));
            EffectPlay::Play(fx, "ComboFontFx");
        }
    }
    const std::string grade = GameRules::Grade(score, *factor);
    if (GameObject* fx = SpawnEffect("Prefab_ScoreFx", _boardFxRoot.Get())) {
        // The block's place must be set first: KeepOnScreen reads the world position that results
        // from it and corrects that.
        fx->transform().localPosition = block.GetEffectPos();
        KeepOnScreen(fx, kScoreFxHalfWidth);
        // The template holds a child per grade. All are hidden, then the one named by the grade is
        // shown.
        for (size_t i = 0; i < fx->childCount(); ++i) fx->GetChild(i)->SetActive(false);
        if (GameObject* child = fx->Find(grade)) {
            child->SetActive(true);
            SetEffectLabel(child, "CountLabel", std::to_string(score));
            // The clip may outlive the scene or the effect, so the callback holds handles and
            // checks them when it runs.
            Handle<GameScene> self(this);
            Handle<GameObject> whole(fx);
            // The clip runs on the grade's child, but its end must remove the whole effect, so the
            // callback ignores its own argument.
            EffectPlay::Play(child, "ScoreFx_" + grade, [self, whole](GameObject*) {
                if (GameScene* s = self.Get()) s->ScoreEffectEnd(whole.Get());
            });
        } else {
            // With no child for the grade nothing would be visible and no clip end would come to
            // remove the effect.
            GameObject::Destroy(fx);
        }
    }
    Haptic(static_cast<Haptics::HapticType>(factor->_vibrationNormal));
}

// Returns how many flights will report to HeartEffect, which lowers _heartsInFlight by one per
// landing.
int GameScene::HeartFlights(const BoardManager::BlockList& heartBlocks) {
    int launched = 0;
    GameObject* finish = _heartFinishObject.Get();
    const glm::vec3 end = finish ? finish->transform().position() : glm::vec3(0.0f);
    float delay = 0.0f;
    Handle<GameScene> self(this);
    for (const Handle<Block>& h : heartBlocks) {
        Block* heart = h.Get();
        if (!heart) continue;
        const glm::vec3 start = heart->transform().position();
        for (int i = 0; i < heart->_blockData._heartCount; ++i) {
            GameObject* fx = SpawnEffect("Prefab_HeartFx", _fxRoot.Get());
            // Ends this block's hearts only; the loop goes on with the next block.
            if (!fx) break;
            TweenJump* jump = TweenJump::Begin(fx, kHeartFlightTime, start, end, kHeartHeight * kWorldUnit, 1,
                                               delay, 0, true);
            if (jump) {
                jump->SetEndDelegate([self](GameObject* obj, int u1, int u2) {
                    if (GameScene* s = self.Get()) s->HeartEffect(obj, u1, u2);
                });
                launched += 1;
            }
            // A heart still waiting for its turn is parked far outside the view. Its path is
            // unaffected, since start and end were handed to the tween.
            if (delay > 0.0f) fx->transform().localPosition = glm::vec3(3000.0f, 3000.0f, 0.0f);
            // The delay runs on across blocks: one with two hearts and one with a single heart
            // start at 0, 1 and 2 staggers.
            delay += kHeartStagger;
        }
    }
    return launched;
}

void GameScene::ScoreEffectEnd(GameObject* obj) {
    if (obj) GameObject::Destroy(obj);
}

void GameScene::HeartEffect(GameObject* obj, int, int) {
    if (!_inGameData) return;
    // Must come before UpdatePlayCount, which shows the plays less the hearts in flight: 12 plays
    // with 2 flying read 10, then 11 after this landing.
    if (_heartsInFlight > 0) _heartsInFlight -= 1;  // its play was granted at the clear
    if (obj) GameObject::Destroy(obj);
    // Hearts arrive a moment apart: one rising "+N" that counts up, not a pile of "+1".
    GameObject* previous = _plusFx.Get();
    // The count goes on only while the last "+N" is still alive; once it is gone, the next heart
    // starts again at 1.
    _plusCount = previous && !previous->IsDestroyed() ? _plusCount + 1 : 1;
    if (previous && !previous->IsDestroyed()) GameObject::Destroy(previous);
    if (GameObject* fx = SpawnEffect("Prefab_PlayCountPlusFx", _playCountFx.Get())) {
        if (_plusCount > 1) SetEffectLabel(fx, "HeartPlus/CountLabel", "+" + std::to_string(_plusCount));
        EffectPlay::Play(fx, "HeartPlus");
        _plusFx = fx;
    }
    UpdatePlayCount();
}
