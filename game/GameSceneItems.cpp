// The game scene's item buttons: unlock by the high score (at game start and
// during the game), the stock display ("_on"/"_off" sprites, "N left"),
// the confirmation popups, and each item's use: used flag and stock first,
// then the effect, then (at once or when the effect ends) the board effect.
#include <algorithm>
#include <string>

#include "board/BoardManager.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/Saturate.h"
#include "data/ResManager.h"
#include "engine/Debug.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/anim/Animation.h"
#include "framework/AnimationSequence.h"
#include "framework/PopupManager.h"
#include "framework/SoundManager.h"
#include "game/GameItem.h"
#include "game/GameScene.h"
#include "game/PopupItemBreakLock.h"
#include "game/PopupItemHeartPlus.h"
#include "game/PopupItemMakeBigBlock.h"
#include "game/PopupItemRefresh.h"
#include "toolkit/UIButton.h"
#include "toolkit/UILabel.h"
#include "toolkit/UISprite.h"

namespace {
using eItem = PlayerProfile::eItem;

constexpr const char* kFxFolder = "InGame/Fx/";

// The true argument includes inactive objects: UpdateItemUI may hide the condition tile just
// before it writes the tile's label.
UILabel* LabelIn(GameObject* o) {
    return o ? o->GetComponentInChildren<UILabel>(true) : nullptr;
}

// A null parent or a missing child is skipped, so the result of ItemButton can be passed in
// unchecked.
void SetActive(GameObject* parent, const char* child, bool active) {
    if (GameObject* o = parent ? parent->Find(child) : nullptr) o->SetActive(active);
}

void PlaySound(const char* name) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySE(std::string(name));
}

// Every `from` in `name` replaced by `to`.
std::string ReplaceAll(std::string name, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, or the loop would never
    // end.
    for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size()))
        name.replace(at, from.size(), to);
    return name;
}

// Plays `clip` on an instance of `templ` under `parent` through an animation
// sequence. With `onEnd` the sequence hands the effect to it when the clip
// ends; without, the effect removes itself. An effect that cannot play
// (missing template, animation or clip) is logged; `onEnd` then runs at once
// with null, so the item's board effect is never lost. Returns the playing effect.
GameObject* PlayEffect(const char* templ, const char* clip, GameObject* parent,
                       const AnimationSequence::AnimationSequenceDelegate& onEnd) {
    GameObject* fx = parent ? ResManager::GetObject_Inst(kFxFolder, templ, parent) : nullptr;
    Animation* animation = fx ? fx->GetComponent<Animation>() : nullptr;
    // The clip is looked up before a sequence is added, because an effect whose clip never runs
    // would never reach its end and its callback.
    if (!animation || !animation->GetState(clip)) {
        Debug::LogWarning(std::string("GameScene: item effect ") + kFxFolder + templ + " cannot play \"" +
                          clip + "\"");
        // No sequence has taken charge of this instance yet, so it has to be removed here.
        if (fx) GameObject::Destroy(fx);
        if (onEnd) onEnd(nullptr);
        return nullptr;
    }
    AnimationSequence* sequence = AnimationSequence::Add(fx);
    if (onEnd)
        sequence->PlaySequence(std::string(clip), onEnd);
    else
        sequence->PlaySequence(std::string(clip));
    return fx;
}

// Sets the label at `path` under an effect; a template without it is logged.
void SetLabel(GameObject* root, const char* path, const std::string& text) {
    // PlayEffect returns null after logging its own warning, so a null root needs no second one.
    if (!root) return;
    GameObject* o = root->Find(path);
    if (UILabel* label = o ? o->GetComponent<UILabel>() : nullptr)
        label->SetText(text);
    else
        Debug::LogWarning("GameScene: the effect " + root->name() + " has no label " + path);
}
}  // namespace

// Looks the button up by name under "Item" at each call and returns null if a step of the path is
// missing.
GameObject* GameScene::ItemButton(eItem item) const {
    GameObject* ui = _mainUI.Get();
    GameObject* items = ui ? ui->Find("Item") : nullptr;
    return items ? items->Find(GameItem::ButtonName(item)) : nullptr;
}

// Sets the buttons' state from the high score held before this game, and fills isItemOn, which
// CheckOpenItemUI later reads to find items that are newly reached.
void GameScene::UpdateItemUI() {
    const GameFactor* factor = _gameFactor.Get();
    const InGameData* data = _inGameData.Get();
    if (!factor || !data) return;
    for (eItem item : GameItem::kAll) {
        const int score = GameItem::UnlockScore(*factor, item);
        // Reaching the score exactly is enough: with an unlock score of 5000, a previous best of
        // 5000 opens the item and 4999 does not.
        const bool on = data->_prevHighScore >= score;
        // Stored before the button is looked up, so the flag is right even when the interface
        // lacks the button.
        isItemOn[GameItem::Index(item)] = on;
        GameObject* button = ItemButton(item);
        if (!button) {
            Debug::LogWarning(std::string("GameScene: the interface has no item button Item/") +
                              GameItem::ButtonName(item));
            continue;
        }
        GameObject* condition = button->Find("Condition");
        if (condition) {
            condition->SetActive(!on);
            // "Label" holds the score; the tile's other labels (the item's name) stay.
            GameObject* scoreLabel = condition->Find("Label");
            // A tile without a "Label" child falls back to the first label found under the
            // condition.
            if (UILabel* label = LabelIn(scoreLabel ? scoreLabel : condition))
                label->SetText(Format(GameItem::kConditionFormat, score));
        }
        // A locked item has no uses to count yet.
        SetActive(button, "CountLable", on);
        SetActive(button, "CountBadge", on);
        // The opening effect belongs to items reached during play, so it starts hidden even for
        // items already open.
        SetActive(button, "OpenEffect", false);
    }
}

// UpdateUI calls this when the high score has risen. It only ever opens items: one whose flag is
// set is skipped, so its effect is not started again at the next rise.
void GameScene::CheckOpenItemUI() {
    const GameFactor* factor = _gameFactor.Get();
    const InGameData* data = _inGameData.Get();
    if (!factor || !data) return;
    bool opened = false;
    for (eItem item : GameItem::kAll) {
        // A reference, so that setting it below marks the item in isItemOn itself.
        bool& on = isItemOn[GameItem::Index(item)];
        if (on || GameItem::UnlockScore(*factor, item) > data->_highScore) continue;
        on = true;
        opened = true;
        GameObject* button = ItemButton(item);
        SetActive(button, "Condition", false);
        SetActive(button, "CountLable", true);
        SetActive(button, "CountBadge", true);
        SetActive(button, "OpenEffect", true);
    }
    // Played after the loop, so one jump in score that opens several items gives one sound.
    if (opened) PlaySound(GameItem::kOpenSound);
}

// Redraws the buttons from the used flags and the stock, so it has to run after both have changed;
// the item methods below call it last.
void GameScene::UpdateUsedItemUI() {
    const GameFactor* factor = _gameFactor.Get();
    const InGameData* data = _inGameData.Get();
    if (!factor || !data) return;
    for (eItem item : GameItem::kAll) {
        GameObject* button = ItemButton(item);
        if (!button) continue;
        const int limit = GameItem::Limit(*factor, item);
        const int stock = profile().ItemCount(item, limit);
        // Either reason turns the button off: an item used in this game looks the same as one with
        // no stock left.
        const bool off = GameItem::IsUsed(*data, item) || stock <= 0;
        if (UISprite* sprite = button->GetComponent<UISprite>()) {
            // Starts from the sprite's present name, so repeated calls do no harm: "x_on" becomes
            // "x_off", and a name already in the wanted state stays as it is.
            const std::string name = off ? ReplaceAll(sprite->spriteName(), "_on", "_off")
                                         : ReplaceAll(sprite->spriteName(), "_off", "_on");
            // The button puts its normal sprite back when its state changes, so it must learn the
            // new name too or it would undo the change below.
            if (UIButton* b = button->GetComponent<UIButton>()) b->normalSprite = name;
            if (sprite->spriteName() != name) sprite->SetSpriteName(name);
        }
        if (UILabel* count = LabelIn(button->Find("CountLable")))
            count->SetText(Format(GameItem::kStockFormat, stock));
    }
}

// Compares with the current high score, not the previous one, so an item reached during this game
// can be used in it. It must also be unused and in stock.
bool GameScene::CanUseItem(eItem item) const {
    const GameFactor* factor = _gameFactor.Get();
    const InGameData* data = _inGameData.Get();
    if (!factor || !data) return false;
    return !GameItem::IsUsed(*data, item) && data->_highScore >= GameItem::UnlockScore(*factor, item) &&
           profile().ItemCount(item, GameItem::Limit(*factor, item)) > 0;
}

// Opening a popup spends nothing; the stock falls in the item's own method. True means the item
// passed CanUseItem and has a popup here, while false covers a refused item, a missing manager or
// an unknown item.
bool GameScene::OpenItemPopup(eItem item) {
    if (!CanUseItem(item)) return false;
    PopupManager* manager = PopupManager::Instance();
    if (!manager) return false;
    constexpr auto kOpen = PopupManager::PopupAnimation::Open;
    switch (item) {
        case eItem::Refresh:
            if (auto* p = manager->Show<PopupItemRefresh>(kOpen, true)) p->InitPopup();
            break;
        case eItem::MakeBigBlock:
            if (auto* p = manager->Show<PopupItemMakeBigBlock>(kOpen, true)) p->InitPopup();
            break;
        case eItem::BreakLock:
            if (auto* p = manager->Show<PopupItemBreakLock>(kOpen, true)) p->InitPopup();
            break;
        case eItem::HeartPlus:
            if (auto* p = manager->Show<PopupItemHeartPlus>(kOpen, true)) p->InitPopup(_inGameData.Get());
            break;
        default:
            return false;
    }
    return true;
}

// ---------------------------------------------------------------- use

void GameScene::ItemUsed(eItem item) {
    _replay.Item(item);
    // The one place an item the value took is recorded: counters and the save follow it.
    SyncCounters();
    SaveGame();
}

// Uses the item on the board first; if the board refuses, the method returns before the replay,
// the stock or the sound is touched.
void GameScene::ItemRefreshGame() {
    InGameData* data = _inGameData.Get();
    GameFactor* factor = _gameFactor.Get();
    if (!data || !factor) return;
    BoardManager* board = _boardManager.Get();
    // With true, the change on show is left to ShowItemResult, which must therefore follow on
    // every path after a successful use.
    if (!board || !board->UseItem(BoardCore::Item::Refresh, true)) return;
    ItemUsed(eItem::Refresh);
    profile().AddItemCount(eItem::Refresh, factor->_itemRefreshLimit, -1);
    PlaySound(GameItem::UseSound(eItem::Refresh));
    // The board empties while the effect plays.
    PlayEffect(GameItem::EffectTemplate(eItem::Refresh), GameItem::EffectClip(eItem::Refresh), _fxRoot.Get(),
               nullptr);
    // Called straight after the effect starts, not from its end as with the big block and lock
    // items, so no end callback is needed above.
    board->ShowItemResult();
    // The used flag and the stock have both changed by now, so this turns the button off and shows
    // the new count.
    UpdateUsedItemUI();
}

// Takes the item and its stock at once, but leaves the blocks on show unchanged until the effect's
// end calls InvokeItemMakeBigBlockGame.
void GameScene::ItemMakeBigBlockGame() {
    InGameData* data = _inGameData.Get();
    GameFactor* factor = _gameFactor.Get();
    if (!data || !factor) return;
    BoardManager* board = _boardManager.Get();
    if (!board || !board->UseItem(BoardCore::Item::MakeBigBlock, true)) return;
    ItemUsed(eItem::MakeBigBlock);
    profile().AddItemCount(eItem::MakeBigBlock, factor->_itemMakeBigBlockLimit, -1);
    PlaySound(GameItem::UseSound(eItem::MakeBigBlock));
    // The effect can end after the scene is gone; the handle then yields null and the callback
    // does nothing.
    Handle<GameScene> self(this);
    // If the effect cannot play, PlayEffect runs the callback at once with null, so the blocks
    // still change.
    PlayEffect(GameItem::EffectTemplate(eItem::MakeBigBlock), GameItem::EffectClip(eItem::MakeBigBlock),
               _fxRoot.Get(), [self](GameObject* obj) {
                   if (GameScene* s = self.Get()) s->InvokeItemMakeBigBlockGame(obj);
               });
}

void GameScene::InvokeItemMakeBigBlockGame(GameObject* obj) {
    // The value used the item at the press; its blocks change as the effect ends.
    if (BoardManager* board = _boardManager.Get()) board->ShowItemResult();
    UpdateUsedItemUI();
    // A sequence with an end callback leaves the effect to that callback, so it is removed here.
    // It is null when nothing could be played.
    if (obj) GameObject::Destroy(obj);
}

// Follows the same course as the big block item: the use is recorded and paid for now, and the
// board's new look waits for InvokeItemBreakLockGame.
void GameScene::ItemBreakLockGame() {
    InGameData* data = _inGameData.Get();
    GameFactor* factor = _gameFactor.Get();
    if (!data || !factor) return;
    BoardManager* board = _boardManager.Get();
    if (!board || !board->UseItem(BoardCore::Item::BreakLock, true)) return;
    ItemUsed(eItem::BreakLock);
    profile().AddItemCount(eItem::BreakLock, factor->_itemBreakLockLimit, -1);
    PlaySound(GameItem::UseSound(eItem::BreakLock));
    Handle<GameScene> self(this);
    PlayEffect(GameItem::EffectTemplate(eItem::BreakLock), GameItem::EffectClip(eItem::BreakLock),
               _fxRoot.Get(), [self](GameObject* obj) {
                   if (GameScene* s = self.Get()) s->InvokeItemBreakLockGame(obj);
               });
}

// Runs at the effect's end, or at once with null when the effect could not start; in both cases
// the board and the button are brought up to date.
void GameScene::InvokeItemBreakLockGame(GameObject* obj) {
    if (BoardManager* board = _boardManager.Get()) board->ShowItemResult();
    UpdateUsedItemUI();
    if (obj) GameObject::Destroy(obj);
}

// Grants plays and changes no blocks, so nothing waits for the effect's end: both effects run
// without a callback and remove themselves.
void GameScene::ItemHeartPlusGame() {
    InGameData* data = _inGameData.Get();
    GameFactor* factor = _gameFactor.Get();
    if (!data || !factor) return;
    BoardManager* board = _boardManager.Get();
    // Called without the second argument, unlike the other items, and no ShowItemResult follows.
    if (!board || !board->UseItem(BoardCore::Item::HeartPlus)) return;
    ItemUsed(eItem::HeartPlus);
    profile().AddItemCount(eItem::HeartPlus, factor->_itemHeartPlusLimit, -1);
    PlaySound(GameItem::UseSound(eItem::HeartPlus));
    // The same text serves both effects: a grant of 5 plays reads "+5" in the large effect and at
    // the play counter.
    const std::string plus = Format("+{0}", data->_itemHeartPlusPlayCount);
    GameObject* fx = PlayEffect(GameItem::EffectTemplate(eItem::HeartPlus),
                                GameItem::EffectClip(eItem::HeartPlus), _fxRoot.Get(), nullptr);
    SetLabel(fx, "CountLabel", plus);
    // This is the template HeartEffect uses for landing hearts, but this instance is not kept in
    // _plusFx, so a landing heart neither replaces it nor counts on from it.
    if (GameObject* counter = PlayEffect("Prefab_PlayCountPlusFx", "HeartPlus", _playCountFx.Get(), nullptr))
        SetLabel(counter, "HeartPlus/CountLabel", plus);
    // ItemUsed has already synced the counters, so the play count label can now show the added
    // plays.
    UpdateUI();
    UpdateUsedItemUI();
}
