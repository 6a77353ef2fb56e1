// Feedback under the mouse on the game screen, before the click: over a big
// block the cells of its linked group carry the keyboard cursor's ring (what
// the click will clear); over a small block one ring and "-1 play" say that
// the click spends a play. Shown only while the board is at rest and nothing
// covers it, and never for a finger (a touch has no hover). Sits on the game
// scene's object; it looks again only when the pointer moves or the board
// comes to rest.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "glm/glm.hpp"

class BoardManager;
class Block;
class GameObject;
class UILabel;

class HoverGroup : public Component {
    QD_COMPONENT(HoverGroup)
  public:
    static constexpr int kDepth = 39;  // above blocks, below the keyboard cursor
    static constexpr const char* kCostText = "-1 play";

    // The cells a click on `block` clears: its linked group for a big block,
    // nothing otherwise. The board's own link lookup.
    static std::vector<int> LinkedCells(const Block& block);
    // The board is at rest: no clear, drop or refill under way.
    static bool BoardAtRest(const BoardManager& board);

    // What shows now (for tests): ringed cells, and whether the cost label is up.
    const std::vector<int>& shownCells() const { return _cells; }
    bool costShown() const;

    void Update() override;
    void OnDisable() override;

  private:
    void Show(BoardManager* board, const Block* block);
    void Hide();
    GameObject* Ring(BoardManager* board, size_t i);

    glm::vec2 _lastMouse{-1.0f};
    bool _lastRest = false;
    std::vector<int> _cells;
    std::vector<Handle<GameObject>> _rings;  // a pool, grown once to the largest group
    Handle<GameObject> _cost;
    Handle<GameObject> _boardObject;
};
