// Turns the widgets of the loaded scenes into one DrawList. Every frame it
// walks the active objects (no allocation once warmed up) and hashes what
// would be drawn: widget versions, depths, world matrices, final alphas and
// panel clips. Only when that signature changed is the list rebuilt: panels
// sorted by sorting order then depth, widgets by depth within their panel,
// ties in hierarchy order. A widget whose own part of that signature (and its
// panel clip) is unchanged replays the quads it made last time instead of
// filling them again.
//
// Each rebuild also tells what it changed on screen (DrawList::damage): the
// old and new bounds of every widget whose part changed, that came or went,
// or that is now drawn out of its former order; and the effects, which move
// on every frame they have particles.
//
// Each panel's draw call gets a render queue in drawing order (from its
// starting queue, 3000 by default, one step per panel); widgets learn the
// queue of theirs. Particle systems are drawn among the panels by the render
// queue of their material: after every panel whose queue is not above it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>
#include <vector>

#include "engine/Object.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/DrawList.h"

class World;
class GameObject;
class UIPanel;
class UIWidget;

class UIDrawBuilder {
  public:
    // True when the list was rebuilt.
    bool Build(World& world);
    const DrawList& list() const { return _list; }
    size_t widgetCount() const { return _widgets.size(); }
    size_t panelCount() const { return _panels.size() - 1; }
    uint64_t rebuildCount() const { return _rebuilds; }
    // Widgets whose quads were replayed from the cache in the last rebuild.
    size_t replayedCount() const { return _replayed; }
    // Widget caches held (drawn widgets and hidden ones), and the quads they keep.
    size_t cachedWidgets() const { return _cache.size() - _freeCaches.size(); }
    size_t cachedQuads() const;
    // Forces the next Build to rebuild (and to say the whole screen changed).
    void Invalidate() {
        _valid = false;
        _damageAll = true;
    }

  private:
    struct PanelRec {
        UIPanel* panel;
        int sortingOrder, depth, order;
        DrawClip clip;
    };
    struct WidgetRec {
        UIWidget* widget;
        int panel;
        int depth, order;
        float parentAlpha;
        glm::mat4 world;
        uint64_t key;  // what this widget draws: version, depth, content, alpha, matrix
    };
    struct WidgetCache {
        ObjectId id;
        uint64_t key = 0;
        bool valid = false;
        std::vector<DrawQuadRecord> quads;
        // What the last rebuild drew for the widget in this slot (replayed or not).
        ObjectId drawnId;
        uint64_t drawnKey = 0;
        uint64_t drawnBuild = 0;  // the rebuild it was drawn in; 0: never
        uint32_t drawnOrder = 0;  // its place in that rebuild's drawing order
        DrawBounds bounds;
    };
    // Per object (by slot, checked by id): its world matrix as of the last walk.
    struct ObjectFrame {
        ObjectId id, parent;
        uint64_t walk = 0;
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::mat4 world{1.0f};
        uint64_t worldKey = 0;
        // Indices of its active children, as of its children version `childrenVersion`.
        ObjectId childrenOf;
        uint32_t childrenVersion = 0;
        std::vector<uint32_t> activeChildren;
    };
    struct EffectRec {
        ParticleSystem* system;
        int panel;
        int queue, order;
    };
    void DrawEffect(const EffectRec& e);
    void Walk(GameObject* object, const glm::mat4& parentMatrix, bool parentMoved, int panel, float alpha,
              uint64_t& hash);
    // Fills or replays one widget and adds what it changed on screen to the damage.
    void DrawWidget(const WidgetRec& w, uint32_t order);
    // Damages the unchanged widgets that are now drawn out of their former order.
    void DamageReordered();
    // The cache entry of a widget slot, made when missing.
    WidgetCache& CacheOf(uint32_t slot);
    ObjectFrame& FrameOf(uint32_t slot);
    // A widget that was drawn and is gone gives its cache (and its quads) up.
    void ReleaseCache(uint32_t slot);
    // Gives up the caches of hidden widgets that are gone since.
    void ReleaseGoneHidden();

    DrawList _list;
    std::vector<PanelRec> _panels;
    std::vector<WidgetRec> _widgets;
    std::vector<EffectRec> _effects;
    std::vector<ParticleQuad> _particleQuads;
    std::vector<int> _panelRank;
    std::vector<int> _panelQueue;
    std::vector<size_t> _order;
    // Object slots are shared by every object and component, and thousands are
    // in use while a scene loads; the tables hold entries only for what was
    // walked or drawn, and map slots to them (entry plus one; 0: none).
    std::vector<uint32_t> _cacheOf, _frameOf;  // by object slot
    std::vector<WidgetCache> _cache;           // widgets drawn
    std::vector<uint32_t> _freeCaches;         // entries of widgets gone
    std::vector<ObjectFrame> _frames;          // objects walked
    uint64_t _walks = 0;
    std::vector<uint32_t> _drawnSlots, _drawingSlots;  // slots drawn by the last rebuild / this one
    std::vector<uint32_t> _hiddenSlots;                // drawn once, not now, still cached
    DrawBounds _effectBounds;                          // effects of the last rebuild
    std::vector<std::pair<uint32_t, uint32_t>> _kept;  // unchanged widgets: former order, slot
    std::vector<size_t> _runEnd, _runPrevious;         // longest run still in order
    std::vector<bool> _inRun;
    bool _damageAll = true;
    size_t _replayed = 0;
    uint64_t _lastHash = 0;
    uint64_t _rebuilds = 0;
    bool _valid = false;
};
