#include "game/KeyboardPlay.h"

#include <algorithm>

#include "board/Block.h"
#include "board/BoardManager.h"
#include "data/ResManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TypeRegistry.h"
#include "framework/DefaultFocus.h"
#include "framework/MsgBox.h"
#include "framework/PopupManager.h"
#include "framework/PopupQuit.h"
#include "game/FocusRing.h"
#include "game/GameScene.h"
#include "game/Global.h"
#include "game/PopupPause.h"
#include "game/Tutorial.h"
#include "toolkit/UIButton.h"
#include "toolkit/UISprite.h"

QD_REGISTER_COMPONENT(KeyboardPlay)

namespace {
GameScene* Scene() {
    return GameScene::Current();
}
BoardManager* Board() {
    GameScene* scene = Scene();
    return scene ? scene->boardManager() : nullptr;
}
}  // namespace

// Searches in the order message box, tutorial page, popup. Boxes are walked from the back of the
// list, skipping those already destroyed, so a closing box does not hold the keys.
GameObject* KeyboardPlay::TopLayer() {
    if (MsgBox* boxes = MsgBox::Find())
        for (auto it = boxes->openBoxes().rbegin(); it != boxes->openBoxes().rend(); ++it)
            if (GameObject* box = it->Get(); box && !box->IsDestroyed()) return box;
    // Tutorial pages draw above every popup (the help opens over the pause popup).
    if (Tutorial* tutorial = Tutorial::Find())
        if (GameObject* page = tutorial->CurrentPage()) return page;
    if (PopupManager* popups = PopupManager::Find())
        if (GameObject* top = popups->GetTopPopup()) return top;
    return nullptr;
}

void KeyboardPlay::ShowHelp() {
    if (Tutorial* tutorial = Tutorial::Instance())
        tutorial->ShowAgain(Tutorial::eTutorial::Prefab_Tutorial_Basic);
}

void KeyboardPlay::NewGame() {
    PopupManager* popups = PopupManager::Instance();
    if (!popups) return;
    auto* pause = popups->GetPopupScript<PopupPause>();
    if (!pause) {
        Global::Instance()._gamePause = true;
        pause = popups->Show<PopupPause>(PopupManager::PopupAnimation::None, true);
        if (!pause) {
            Global::Instance()._gamePause = false;
            return;
        }
        pause->InitPopup();
        pause->closeOnCancel = true;
    }
    if (GameObject* reset = pause->gameObject()->Find("Reset")) pause->Message(reset);
}

void KeyboardPlay::OnDisable() {
    // Removes the ring and the Hover state, which no later Update would clear while the component
    // is off.
    SetFocus(nullptr);
}

void KeyboardPlay::Update() {
    // Cheap when no key is down: a program at rest does no work.
    const bool press = Input::GetKeyDownPlain(KeyCode::Space) || Input::GetKeyDownPlain(KeyCode::Return);
    const bool tab = Input::GetKeyDownPlain(KeyCode::Tab);
    const bool arrow = Input::GetKeyDown(KeyCode::Left) || Input::GetKeyDown(KeyCode::Right) ||
                       Input::GetKeyDown(KeyCode::Up) || Input::GetKeyDown(KeyCode::Down);
    if (Input::touchCount() > 0 && (_shown || _keyboard)) {
        // The mouse took over.
        _keyboard = false;
        _shown = false;
        if (GameObject* c = _cursor.Get()) c->SetActive(false);
    }
    if (Input::GetKeyDown(KeyCode::F1) || Input::GetKeyDown(KeyCode::N) || Input::GetKeyDown(KeyCode::Q))
        _keyboard = true;  // a player at the keys: the focus shows
    if (Input::GetKeyDown(KeyCode::F1)) {
        // From the board or over the pause popup; not over a question being asked.
        GameObject* top = TopLayer();
        PopupManager* popups = PopupManager::Find();
        auto* pause = popups ? popups->GetPopupScript<PopupPause>() : nullptr;
        if (!top || (pause && top == pause->gameObject())) ShowHelp();
        return;
    }
    // The chord as the key event carried it: a quick Ctrl+N is released before
    // this frame reads the held keys.
    if (Input::GetKeyDownWith(KeyCode::N, KeyModCtrl)) {
        NewGame();
        return;
    }
    if (Input::GetKeyDownWith(KeyCode::Q, KeyModCtrl)) {
        if (PopupManager* popups = PopupManager::Instance(); popups && !popups->GetPopupScript<PopupQuit>())
            if (auto* quit = popups->Show<PopupQuit>(PopupManager::PopupAnimation::Open, true))
                quit->InitPopup();
        return;
    }
    if (press || tab || arrow) _keyboard = true;
    if (_keyboard && !press && !tab && !arrow) {
        // A player at the keys sees the focus of each popup as it opens.
        if (GameObject* layer = TopLayer(); layer != _focusLayer.Get()) LayerKeys(false, false);
        return;
    }
    if (!press && !tab && !arrow) return;
    if (LayerKeys(Input::GetKeyDownWith(KeyCode::Tab, KeyModShift), press && !arrow)) return;
    if (arrow) {
        MoveCursor((Input::GetKeyDown(KeyCode::Up) ? 1 : 0) - (Input::GetKeyDown(KeyCode::Down) ? 1 : 0),
                   (Input::GetKeyDown(KeyCode::Right) ? 1 : 0) - (Input::GetKeyDown(KeyCode::Left) ? 1 : 0));
        return;
    }
    if (press) BoardKeys(true);
}

void KeyboardPlay::SetFocus(UIButton* button) {
    // A button disabled since it got the focus keeps its state instead of being reset to Normal.
    if (UIButton* old = _focus.Get(); old && old != button && old->isEnabled())
        old->SetState(UIButton::State::Normal);
    // The ring is rebuilt when the focus moves or the ring has been destroyed; refocusing the same
    // button keeps a living ring.
    if (button != _focus.Get() || (button && !_ring.Get())) {
        if (GameObject* ring = _ring.Get()) GameObject::Destroy(ring);
        _ring = Handle<GameObject>(FocusRing::Make(button));
    }
    _focus = button;
    if (button) button->SetState(UIButton::State::Hover);
}

bool KeyboardPlay::LayerKeys(bool shift, bool press) {
    GameObject* layer = TopLayer();
    if (!layer) {
        SetFocus(nullptr);
        _focusLayer.Reset();
        return false;
    }
    _buttons.clear();
    std::vector<UIButton*> all;
    layer->GetComponentsInChildren(all);
    for (UIButton* b : all)
        if (b->gameObject()->activeInHierarchy() && b->isEnabled()) _buttons.push_back(b);
    const bool tab = Input::GetKeyDown(KeyCode::Tab);
    if (_focusLayer.Get() != layer) {
        // A new layer: its default button has the focus, so Enter answers at once
        // and the first Tab shows where the focus is.
        _focusLayer = layer;
        SetFocus(DefaultFocus::Pick(_buttons));
        if (tab) return true;
    } else if (UIButton* focus = _focus.Get();
               (!focus || std::find(_buttons.begin(), _buttons.end(), focus) == _buttons.end())) {
        // The focused button went (a page's step changed its buttons).
        SetFocus(DefaultFocus::Pick(_buttons));
        if (tab) return true;
    }
    if (tab) {
        if (_buttons.empty()) return true;
        auto it = std::find(_buttons.begin(), _buttons.end(), _focus.Get());
        int i = it == _buttons.end() ? (shift ? int(_buttons.size()) : -1) : int(it - _buttons.begin());
        i = (i + (shift ? -1 : 1) + int(_buttons.size())) % int(_buttons.size());
        SetFocus(_buttons[size_t(i)]);
        return true;
    }
    if (press) {
        UIButton* focus = _focus.Get();
        if (focus && std::find(_buttons.begin(), _buttons.end(), focus) != _buttons.end()) {
            // As the back key presses a button: its handlers, over a copy.
            const auto handlers = focus->onClick;
            if (UIButton::clickSound) UIButton::clickSound(*focus);
            for (const auto& h : handlers)
                if (h) h();
        }
    }
    return true;  // the board takes no keys while something covers it
}

void KeyboardPlay::MoveCursor(int dRow, int dCol) {
    BoardManager* board = Board();
    if (!board) return;
    if (_shown) {
        // The cursor stops at the edges instead of wrapping: on 8 rows, Up from row 7 stays at 7.
        _row = std::clamp(_row + dRow, 0, board->_blockRow - 1);
        _col = std::clamp(_col + dCol, 0, board->_blockCol - 1);
    } else {
        _shown = true;  // the first arrow shows where the cursor is
    }
    PlaceCursor();
}

void KeyboardPlay::PlaceCursor() {
    BoardManager* board = Board();
    if (!board) return;
    GameObject* cursor = _cursor.Get();
    // A cursor left under another board is destroyed and made again under the current one.
    if (!cursor || cursor->parent() != board->gameObject()) {
        if (cursor) GameObject::Destroy(cursor);
        cursor = GameObject::Create("KeyCursor", board->gameObject());
        auto* sprite = cursor->AddComponent<UISprite>();
        ResManager::SetAtlas(sprite, "Common/", "Prefab_Common_UI");
        sprite->SetSpriteName("touch_ring");
        sprite->SetDimensions(int(kCursorSize), int(kCursorSize));
        sprite->SetDepth(kCursorDepth);
        sprite->SetColor({1.0f, 0.9f, 0.25f, 1.0f});
        _cursor = cursor;
    }
    cursor->SetActive(_shown);
    // Column gives x and row gives y: with a block size of 90, row 2 and column 3 sit at (270,
    // 180).
    cursor->transform().localPosition = {board->_blockSize * _col, board->_blockSize * _row, 0.0f};
}

void KeyboardPlay::BoardKeys(bool press) {
    if (!press) return;
    BoardManager* board = Board();
    if (!board) return;
    if (!_shown) {
        // The first press only reveals the cursor, so no unseen cell is tapped.
        MoveCursor(0, 0);
        return;
    }
    Block* block = board->FindBlock(_row, _col);
    if (!block || block->IsDestroyed()) return;
    // The same way a click on the block goes.
    if (auto* button = block->GetComponent<UIButton>()) button->OnClick();
}
