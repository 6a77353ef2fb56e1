// Keyboard play on the game screen, next to the mouse:
//   arrows      move a visible cursor over the board (shown at the first arrow)
//   Space/Enter tap the cell under the cursor, as a click on its block does
//   Tab         (Shift+Tab) moves the focus through the buttons of the top
//               message box, popup or tutorial page (a yellow ring shows
//               it); Space/Enter presses it
//   F1          the tutorial pages again (help), also over the pause popup
//   Ctrl+N      a new game, through the pause popup's "Reset"
//   Ctrl+Q      the quit popup
// Escape stays the back key of the scene director. A mouse touch hides the
// cursor again. Sits on the game scene's object.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "toolkit/UIButton.h"

class BoardManager;
class GameObject;

class KeyboardPlay : public Component {
    QD_COMPONENT(KeyboardPlay)
  public:
    static constexpr int kCursorDepth = 40;  // above blocks (10..17) in the board's panel
    static constexpr float kCursorSize = 92.0f;

    int row() const { return _row; }
    int col() const { return _col; }
    bool cursorShown() const { return _shown; }
    UIButton* focus() const { return _focus.Get(); }

    void Update() override;
    void OnDisable() override;

    // The object whose buttons Tab walks: the newest message box, else the
    // tutorial page on screen, else the top popup; null when the board has the keys.
    static GameObject* TopLayer();
    // Opens the tutorial pages again, from the first.
    static void ShowHelp();
    // A new game as the pause popup's "Reset" starts it.
    static void NewGame();

  private:
    bool LayerKeys(bool shift, bool press);
    void BoardKeys(bool press);
    void MoveCursor(int dRow, int dCol);
    void PlaceCursor();
    void SetFocus(UIButton* button);

    int _row = 0, _col = 0;
    bool _shown = false;
    bool _keyboard = false;  // the last input was a key, not the mouse
    Handle<GameObject> _cursor;
    Handle<UIButton> _focus;
    Handle<GameObject> _ring;  // around the focused button
    Handle<GameObject> _focusLayer;
    std::vector<UIButton*> _buttons;  // scratch
};
