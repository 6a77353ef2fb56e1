// The game scene's interface: the score, high score, play count, level and
// multiplier labels, and the queue display of upcoming blocks (new items enter
// at the end of the line, consumed ones slide out and rise away).
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/GameFactor.h"
#include "board/InGameData.h"
#include "board/SpareBlockDestroy.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Instantiate.h"
#include "game/GameScene.h"
#include "toolkit/Tweens.h"
#include "toolkit/UIGrid.h"
#include "toolkit/UILabel.h"

namespace {
void DestroyChildren(GameObject* parent) {
    if (!parent) return;
    // Detached at once so nothing counts them any more; destroyed at the end of the frame.
    while (parent->childCount() > 0) {
        // Taken from the end, so the remaining children keep their indices.
        GameObject* child = parent->GetChild(parent->childCount() - 1);
        // Needed for the loop to finish: destruction is deferred, and only detaching lowers the
        // child count.
        child->SetParent(nullptr);
        GameObject::Destroy(child);
    }
}

// The text is set only when it differs, so refreshing the whole interface often costs little for
// unchanged labels.
void SetLabel(const Handle<UILabel>& label, const std::string& text) {
    if (UILabel* l = label.Get(); l && l->text() != text) l->SetText(text);
}
}  // namespace

// ---------------------------------------------------------------- labels

void GameScene::UpdateUI() {
    InGameData* data = _inGameData.Get();
    if (!data) return;
    SetLabel(_score, Format("{0:N0}", data->_score));
    if (_rules.RaiseHighScore()) {
        profile().SetHighScoreText(std::to_string(data->_highScore));
        CheckOpenItemUI();
    }
    SetLabel(_highScore, Format("{0:N0}", data->_highScore));
    UpdatePlayCount();
}

void GameScene::UpdatePlayCount() {
    InGameData* data = _inGameData.Get();
    if (!data) return;
    // Plays of hearts still flying show as they land.
    SetLabel(_playCount, Format("{0:N0}", std::max(0, data->_playCount - _heartsInFlight)));
    BoardManager* board = _boardManager.Get();
    if (board && board->hasValue()) {
        SetLabel(_level, Format(kLevelFormat, data->_accumPlayCount, board->core().level()));
        SetLabel(_addPoint, Format("{0:F1}", board->GetTouchMultiple()));
    } else {
        SetLabel(_level, Format(kLevelFormat, 0, 1));
        const GameFactor* factor = _gameFactor.Get();
        SetLabel(_addPoint, Format("{0:F1}", factor ? factor->_scorePlayCountMultiple : 1.0f));
    }
}

// ---------------------------------------------------------------- queue display

void GameScene::ClearSpare() {
    if (UIGrid* grid = _spareGrid.Get()) DestroyChildren(grid->gameObject());
}

void GameScene::InitSpare() {
    // Clearing detaches the old items at once, so the update finds none of them and builds the
    // line anew.
    ClearSpare();
    UpdateSpare();
}

namespace {
// True when an item named `name` is on show in the line (entering, waiting or
// leaving); put-away items are inactive and keep a stale name.
bool SpareShown(GameObject* gridObject, const std::string& name) {
    for (size_t i = 0; i < gridObject->childCount(); ++i)
        if (GameObject* c = gridObject->GetChild(i);
            !c->IsDestroyed() && c->activeSelf() && c->name() == name)
            return true;
    return false;
}

// An item put away by its leaving animation, taken back at the end of the
// line; or a new one when none waits.
GameObject* TakeSpareItem(GameObject* gridObject, const AssetPtr& tmpl) {
    for (size_t i = 0; i < gridObject->childCount(); ++i) {
        GameObject* c = gridObject->GetChild(i);
        if (c->IsDestroyed() || c->activeSelf()) continue;
        const SpareBlockDestroy* leave = c->GetComponent<SpareBlockDestroy>();
        if (!leave || leave->IsRunning() || !c->GetComponent<Block>()) continue;
        c->SetAsLastSibling();
        c->SetActive(true);
        return c;
    }
    GameObject* o = tmpl ? Instantiate(tmpl, gridObject) : GameObject::Create("Block", gridObject);
    if (o) o->AddComponent<Block>();
    return o;
}
}  // namespace

void GameScene::UpdateSpare() {
    UIGrid* grid = _spareGrid.Get();
    BoardManager* board = _boardManager.Get();
    if (!grid || !board || !board->hasValue()) return;
    GameObject* gridObject = grid->gameObject();
    AssetPtr tmpl = board->_prefabBlockItem.asset;
    // Each queue entry is named by how many blocks were dealt before it.
    int spareIndex = board->dealtCount();
    for (const CoreRecord& r : board->Queue()) {
        std::string name = std::to_string(spareIndex++);
        if (SpareShown(gridObject, name)) continue;
        GameObject* o = TakeSpareItem(gridObject, tmpl);
        Block* block = o ? o->GetComponent<Block>() : nullptr;
        if (!block) continue;
        block->_boardManager = board;
        BlockData data;
        data._type = r.kind == CoreCell::Kind::Star ? BlockData::Type::Star : BlockData::Type::Normal;
        data._color = static_cast<BlockData::Color>(r.color);
        data._iceBlockCount = r.ice;
        data._heartCount = r.hearts;
        block->InitBlock(0, data);
        block->SetEnable(false);
        o->SetName(std::move(name));
        // A new item enters at the end of the line.
        o->transform().localPosition =
            glm::vec3(grid->cellWidth * static_cast<float>(BoardCore::kQueueLength), 0.0f, 0.0f);
    }
    grid->Reposition();
    Invoke(&GameScene::DestroySpare, 0.0f);
}

void GameScene::DestroySpare() {
    UIGrid* grid = _spareGrid.Get();
    BoardManager* board = _boardManager.Get();
    if (!grid || !board) return;
    GameObject* gridObject = grid->gameObject();
    std::vector<GameObject*>& children = _spareScratch;
    children.clear();
    for (size_t i = 0; i < gridObject->childCount(); ++i) {
        GameObject* c = gridObject->GetChild(i);
        if (c->IsDestroyed() || !c->activeSelf()) continue;
        if (const SpareBlockDestroy* leave = c->GetComponent<SpareBlockDestroy>();
            leave && leave->IsRunning())
            continue;
        children.push_back(c);
    }
    const int n = static_cast<int>(children.size());
    const int s = BoardCore::kQueueLength;
    if (s >= n) return;
    const int k = n - s;
    for (int i = 0; i < k; ++i) {
        SpareBlockDestroy* leave = children[i]->GetComponent<SpareBlockDestroy>();
        if (!leave) leave = children[i]->AddComponent<SpareBlockDestroy>();
        // The item is kept for the next entry of the line.
        leave->_recycle = true;
        leave->DestroyBlock(_spareEffectDelayTime * static_cast<float>(i), _spareEffectTime);
    }
    for (int j = 0; j + k < n; ++j) {
        GameObject* c = children[j + k];
        const glm::vec3 to(grid->cellWidth * static_cast<float>(j), 0.0f, 0.0f);
        if (TweenPosition* tween = TweenPosition::Begin(c, _spareEffectTime, to)) {
            tween->from = c->transform().localPosition;
            tween->method = UITweener::Method::EaseOut;
            tween->style = UITweener::Style::Once;
            tween->delay = _spareEffectDelayTime * static_cast<float>(j);
            tween->onFinished.clear();
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
}
