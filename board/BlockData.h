// The record behind every board cell, queue entry and generator template.
//
// Cells are packed into one block index: row + col * rows, rows counted
// upwards from the bottom, so the index runs up a column first; -1 is no cell.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/Object.h"

class Block;

class BlockData {
  public:
    enum class Type : int { Normal = 0, Star = 1, Max = 2, Empty = 255 };
    enum class Color : int { None = 0, Blue = 1, Green = 2, Red = 3, Max = 4, Star = 5 };
    enum class BigLink : int {
        None = 0,
        LeftBottom = 1,
        RightBottom = 2,
        RightTop = 3,
        LeftTop = 4,
        Max = 5
    };
    enum class LinkType : int { Left = 0, Top = 1, Right = 2, Bottom = 3, Max = 4 };
    static constexpr int kLinkCount = static_cast<int>(LinkType::Max);

    // Link colours of the three block colours.
    static const glm::vec4 _blueColor;
    static const glm::vec4 _greenColor;
    static const glm::vec4 _redColor;

    // Byte colour to 0..1 channels; alpha 1 for the three-channel form.
    static glm::vec4 ByteColor(int r, int g, int b);
    static glm::vec4 ByteColor(int r, int g, int b, int a);
    // "blue", "green", "red"; "" for other colours.
    static const char* LowerColorName(Color color);
    static LinkType Opposite(LinkType side);

    BlockData();

    void ResetBlock();
    // Copies exactly type, colour, big flags, ice and hearts from `data`.
    void CopyTo(const BlockData& data);
    void ClearLinkType();
    // False when a block with the same index is already listed.
    bool AddLinkBlock(Block* block);
    void ClearLinkBlockList();

    int _spareIndex = -1;
    int _index = -1;
    Type _type = Type::Normal;
    Color _color = Color::Red;
    bool _active = true;
    bool _isBig = false;
    BigLink _bigLink = BigLink::None;
    int _bigLinkIndex = -1;
    std::array<bool, kLinkCount> _linkType{};
    std::array<int, kLinkCount> _linkIndex{};
    bool _isDrop = false;
    glm::vec3 _dropPos{0.0f};
    int _iceBlockCount = -1;
    int _heartCount = 0;
    bool _isLinked = false;
    std::vector<Handle<Block>> _linkBlockList;

  private:
    // Indices of the listed blocks as a bit set, so the visited test of a flood is O(1).
    std::vector<uint64_t> _linkIndexMask;
};
