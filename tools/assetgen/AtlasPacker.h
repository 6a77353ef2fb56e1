// Skyline packer for sprite atlases. Each sprite gets a 1 px ring of
// extruded edge pixels around it and 2 px of empty padding beyond that, so
// filtered sampling at a sprite's edge never reads its neighbour.
// Header-only so the test suite can exercise it without the tool.
#pragma once

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

struct PackInput {
    std::string name;
    int width = 0;
    int height = 0;
};

// Content rectangle of one sprite inside the atlas (extrusion not included).
struct PackedRect {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};

struct AtlasLayout {
    int width = 0;
    int height = 0;
    std::vector<PackedRect> rects;  // in input order
};

class AtlasPacker {
  public:
    static constexpr int kExtrude = 1;
    static constexpr int kPadding = 2;

    // Tries a range of atlas widths and keeps the squarest layout. Empty when a sprite cannot fit in maxSize.
    static std::optional<AtlasLayout> Pack(const std::vector<PackInput>& inputs, int maxSize = 4096) {
        std::optional<AtlasLayout> best;
        for (int width = 128; width <= maxSize; width += 128) {
            std::optional<AtlasLayout> layout = PackWidth(inputs, width, maxSize);
            if (!layout) continue;
            // Prefer the squarer layout; among equally square ones the smaller.
            int side = std::max(layout->width, layout->height);
            long area = long(layout->width) * layout->height;
            if (!best) {
                best = layout;
                continue;
            }
            int bestSide = std::max(best->width, best->height);
            long bestArea = long(best->width) * best->height;
            if (side < bestSide || (side == bestSide && area < bestArea)) best = layout;
        }
        return best;
    }

    // Packs into a fixed width; the height is what the sprites need.
    static std::optional<AtlasLayout> PackWidth(const std::vector<PackInput>& inputs, int width,
                                                int maxHeight) {
        struct Segment {
            int x, y, w;
        };
        std::vector<size_t> order(inputs.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const PackInput& pa = inputs[a];
            const PackInput& pb = inputs[b];
            if (pa.height != pb.height) return pa.height > pb.height;
            if (pa.width != pb.width) return pa.width > pb.width;
            return pa.name < pb.name;
        });

        AtlasLayout layout;
        layout.width = width;
        layout.rects.resize(inputs.size());
        // The skyline always covers [0, width) with segments left to right.
        std::vector<Segment> skyline{{0, 0, width}};
        int usedHeight = 0;
        for (size_t idx : order) {
            const PackInput& in = inputs[idx];
            int cw = in.width + 2 * kExtrude + kPadding;
            int ch = in.height + 2 * kExtrude + kPadding;
            int bestBottom = INT_MAX, bestX = 0, bestTop = 0, bestSpan = 0;
            for (const Segment& candidate : skyline) {
                int x = candidate.x;
                // The trailing padding of a cell may hang over the right edge.
                if (x + cw - kPadding > width) break;
                int span = std::min(cw, width - x);
                int top = 0;
                for (const Segment& seg : skyline)
                    if (seg.x < x + span && seg.x + seg.w > x) top = std::max(top, seg.y);
                if (top + ch < bestBottom) {
                    bestBottom = top + ch;
                    bestX = x;
                    bestTop = top;
                    bestSpan = span;
                }
            }
            if (bestBottom == INT_MAX) return std::nullopt;
            layout.rects[idx] = {in.name, bestX + kExtrude, bestTop + kExtrude, in.width, in.height};
            usedHeight = std::max(usedHeight, bestBottom - kPadding);
            if (usedHeight > maxHeight) return std::nullopt;

            int right = bestX + bestSpan;
            std::vector<Segment> next;
            bool inserted = false;
            for (const Segment& seg : skyline) {
                int segEnd = seg.x + seg.w;
                if (seg.x < bestX) next.push_back({seg.x, seg.y, std::min(segEnd, bestX) - seg.x});
                if (!inserted && segEnd > bestX) {
                    next.push_back({bestX, bestBottom, bestSpan});
                    inserted = true;
                }
                if (segEnd > right) {
                    int from = std::max(seg.x, right);
                    next.push_back({from, seg.y, segEnd - from});
                }
            }
            skyline.clear();
            for (const Segment& seg : next) {
                if (!skyline.empty() && skyline.back().y == seg.y)
                    skyline.back().w += seg.w;
                else
                    skyline.push_back(seg);
            }
        }
        layout.height = std::max(1, usedHeight);
        return layout;
    }
};

}  // namespace assetgen
