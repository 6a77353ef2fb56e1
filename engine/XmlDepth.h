// How deeply the elements of an XML document nest, counted without
// recursion. Object trees are built recursively, so a file whose objects nest
// deeper than kMaxObjectDepth is refused before anything is built.
#pragma once

#include <cstddef>
#include <pugixml.hpp>

constexpr size_t kMaxObjectDepth = 256;

// The depth of the deepest element under `node` (its children at 1); stops
// counting once `limit` is passed.
inline size_t XmlDepth(const pugi::xml_node& node, size_t limit = kMaxObjectDepth) {
    size_t depth = 0, deepest = 0;
    pugi::xml_node at = node.first_child();
    if (!at) return 0;
    depth = 1;
    while (at) {
        if (at.type() == pugi::node_element && depth > deepest) {
            deepest = depth;
            if (deepest > limit) return deepest;
        }
        if (pugi::xml_node child = at.first_child()) {
            at = child;
            ++depth;
            continue;
        }
        while (at && !at.next_sibling()) {
            at = at.parent();
            --depth;
            if (at == node) return deepest;
        }
        if (at) at = at.next_sibling();
    }
    return deepest;
}
