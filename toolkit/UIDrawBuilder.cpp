/*
 * Turns the active objects of a world into one sorted list of quads, and reports which screen
 * areas differ from the last list. Build walks the tree, gathering panels, widgets and particle
 * systems while mixing what it reads into a hash; an equal hash ends the build with the old list
 * kept. Otherwise it ranks panels, sorts widgets, and replays each widget's cached quads or has
 * the widget fill them again. Two counters tie this together: _walks tells whether an object's
 * frame is from the previous walk, and _rebuilds whether a widget was in the previous list. Both
 * tables are indexed by object slot, and slots are reused, so entries are checked against full
 * ids.
 */
#include "toolkit/UIDrawBuilder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Texture.h"
#include "toolkit/UIPanel.h"
#include "toolkit/UIWidget.h"

namespace {
// The result depends on the order of the values as well as on the values, so swapping two siblings
// changes the hash too. An equal hash is taken as equal content, so whatever must trigger a redraw
// has to be mixed in.
inline void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0x100000001B3ull;
}
// Mixes the bit pattern, not the numeric value: 0.0 and -0.0 count as different, which costs at
// most a needless rebuild.
inline void MixF(uint64_t& h, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Mix(h, bits);
}
inline void MixId(uint64_t& h, ObjectId id) {
    Mix(h, (uint64_t(id.slot) << 32) | id.generation);
}

// A disabled clip means no limit, so the other one is returned whole. The softness comes from the
// inner clip. The outer max keeps disjoint clips from turning inside out: outer x 0..100 with
// inner 150..200 gives x0 = 150 and x1 = max(150, 100) = 150, an empty width.
DrawClip Intersect(const DrawClip& outer, const DrawClip& inner) {
    if (!outer.enabled) return inner;
    if (!inner.enabled) return outer;
    DrawClip c = inner;
    c.x0 = std::max(outer.x0, inner.x0);
    c.y0 = std::max(outer.y0, inner.y0);
    c.x1 = std::max(c.x0, std::min(outer.x1, inner.x1));
    c.y1 = std::max(c.y0, std::min(outer.y1, inner.y1));
    return c;
}
}  // namespace

// The world matrix of an object is kept from the last walk while its local
// position, rotation and scale, its parent and its parent's matrix are the
// same, and it was walked then (an object skipped in between may have missed
// a move of its parent). Which of its children are active is kept while its
// children version is the same, so that a pool of inactive children costs
// nothing to pass over.
void UIDrawBuilder::Walk(GameObject* object, const glm::mat4& parentMatrix, bool parentMoved, int panel,
                         float alpha, uint64_t& hash) {
    // Leaves out the whole subtree. The frames below keep their old walk number, which forces
    // their matrices to be worked out again when the object comes back.
    if (!object->activeSelf() || object->IsDestroyed()) return;
    const ObjectId id = object->Id();
    const GameObject* parentObject = object->parent();
    const ObjectId parentId = parentObject ? parentObject->Id() : ObjectId{};
    const Transform& t = object->transform();
    ObjectFrame& f = FrameOf(id.slot);
    bool moved = false;
    // With _walks at 8, a frame stamped 7 was visited in the previous walk and may be trusted; one
    // stamped 5 missed walks and is recomputed even if its own fields are unchanged.
    if (parentMoved || f.walk + 1 != _walks || !(f.id == id) || !(f.parent == parentId) ||
        f.position != t.localPosition || f.rotation != t.localRotation || f.scale != t.localScale) {
        const glm::mat4 now = parentMatrix * t.LocalMatrix();
        // A recomputed matrix equal to the stored one does not count as a move, so the children
        // can keep their own matrices.
        moved = f.walk + 1 != _walks || !(f.id == id) || now != f.world;
        if (moved) {
            f.world = now;
            f.worldKey = 1469598103934665603ull;
            const float* m = &now[0][0];
            for (int k = 0; k < 16; ++k) MixF(f.worldKey, m[k]);
        }
        f.id = id;
        f.parent = parentId;
        f.position = t.localPosition;
        f.rotation = t.localRotation;
        f.scale = t.localScale;
    }
    f.walk = _walks;
    // Copies: walking the children may grow the table.
    const glm::mat4 world = f.world;
    const uint64_t worldKey = f.worldKey;
    bool panelSeen = false, widgetSeen = false;
    float childAlpha = alpha;
    for (const auto& c : object->components()) {
        const uint8_t kind = c->kindTag();
        // A disabled panel or widget is passed over but its children are still walked: they join
        // the outer panel, and the disabled component's alpha does not reach them.
        if (kind == 0 || c->IsDestroyed() || !c->enabled()) continue;
        if (kind == UIPanel::kKindTag) {
            if (!panelSeen) {
                auto* p = static_cast<UIPanel*>(c.get());
                panelSeen = true;
                PanelRec rec{p, p->sortingOrder(), p->depth(), static_cast<int>(_panels.size()),
                             _panels[panel].clip};
                DrawClip own;
                if (p->PixelClip(own)) rec.clip = Intersect(_panels[panel].clip, own);
                // The new alpha and panel index apply to the components after this one and to all
                // children. With a panel alpha of 0.5 and a widget alpha of 0.8 after it, the
                // widget gets a parent alpha of 0.5 and the children get 0.5 * 0.8 = 0.4.
                childAlpha *= p->GetAlpha();
                alpha = childAlpha;
                panel = static_cast<int>(_panels.size());
                _panels.push_back(rec);
                MixId(hash, p->Id());
                Mix(hash, uint64_t(uint32_t(rec.sortingOrder)) << 32 | uint32_t(rec.depth));
                MixF(hash, childAlpha);
                MixF(hash, rec.clip.x0), MixF(hash, rec.clip.y0), MixF(hash, rec.clip.x1),
                    MixF(hash, rec.clip.y1);
                MixF(hash, rec.clip.softX), MixF(hash, rec.clip.softY);
            }
            continue;
        }
        if (kind == Component::kParticleSystemTag) {
            auto* ps = static_cast<ParticleSystem*>(c.get());
            const int queue = ps->renderer.renderQueue();
            _effects.push_back(EffectRec{ps, panel, queue, static_cast<int>(_effects.size())});
            MixId(hash, ps->Id());
            Mix(hash, uint64_t(uint32_t(queue)) << 32 | uint32_t(ps->particleCount()));
            // Time counts only while there are particles, so an empty system that keeps running
            // does not force a rebuild on every call.
            if (ps->particleCount() > 0) MixF(hash, ps->time());
            const float* m = &world[0][0];
            // Elements 12 to 14 of the column-major matrix are its translation.
            for (int k = 12; k < 15; ++k) MixF(hash, m[k]);
            continue;
        }
        if (kind == UIWidget::kKindTag) {
            auto* w = static_cast<UIWidget*>(c.get());
            w->UpdateGeometry();
            // Each widget has its own key, so that one changed widget rebuilds the list while the
            // others can still replay their quads. It holds the alpha from above, not the widget's
            // own.
            uint64_t key = 1469598103934665603ull;
            MixId(key, w->Id());
            Mix(key, (uint64_t(w->changeVersion()) << 32) | uint32_t(w->depth()));
            Mix(key, w->ContentKey());
            MixF(key, alpha);
            Mix(key, worldKey);
            Mix(hash, key);
            _widgets.push_back(
                WidgetRec{w, panel, w->depth(), static_cast<int>(_widgets.size()), alpha, world, key});
            if (!widgetSeen) {
                widgetSeen = true;
                childAlpha = alpha * w->GetAlpha();
            }
        }
    }
    // The object's entry by index: walking the children may grow the table.
    const uint32_t entry = _frameOf[id.slot] - 1;
    {
        ObjectFrame& own = _frames[entry];
        const uint32_t version = object->childrenVersion();
        // The id check catches a slot that now belongs to another object whose children version
        // happens to be the same.
        if (!(own.childrenOf == id) || own.childrenVersion != version) {
            own.activeChildren.clear();
            for (size_t i = 0; i < object->childCount(); ++i)
                if (const GameObject* c = object->GetChild(i); c->activeSelf() && !c->IsDestroyed())
                    own.activeChildren.push_back(uint32_t(i));
            own.childrenOf = id;
            own.childrenVersion = version;
        }
    }
    // The entry is looked up anew on each pass, since a reference or iterator into it could dangle
    // once the recursion adds frames.
    for (size_t k = 0; k < _frames[entry].activeChildren.size(); ++k)
        if (GameObject* child = object->GetChild(_frames[entry].activeChildren[k]))
            Walk(child, world, moved, panel, childAlpha, hash);
}

bool UIDrawBuilder::Build(World& world) {
    _panels.clear();
    _widgets.clear();
    _effects.clear();
    _panels.push_back(PanelRec{nullptr, 0, 0, -1, DrawClip{}});  // widgets outside any panel
    uint64_t hash = 1469598103934665603ull;
    const glm::mat4 identity(1.0f);
    // Raised before the walk, so that a frame's number plus one equals it exactly when the object
    // was visited last time.
    ++_walks;
    for (const auto& root : world.roots()) Walk(root.get(), identity, false, 0, 1.0f, hash);
    Mix(hash, _widgets.size());
    // On false the list, its version and its damage stay those of the last rebuild.
    if (_valid && hash == _lastHash) return false;
    _lastHash = hash;
    _valid = true;
    ++_rebuilds;

    // Rank panels, then order widgets by (panel rank, depth, hierarchy order).
    _order.resize(_panels.size());
    for (size_t i = 0; i < _panels.size(); ++i) _order[i] = i;
    // The hierarchy order is unique and breaks every tie, which makes the result repeatable
    // although std::sort is not stable. The entry without a panel has order -1 and so comes first
    // among those with sorting order 0 and depth 0.
    std::sort(_order.begin(), _order.end(), [&](size_t a, size_t b) {
        const PanelRec &pa = _panels[a], &pb = _panels[b];
        if (pa.sortingOrder != pb.sortingOrder) return pa.sortingOrder < pb.sortingOrder;
        if (pa.depth != pb.depth) return pa.depth < pb.depth;
        return pa.order < pb.order;
    });
    _panelRank.resize(_panels.size());
    _panelQueue.resize(_panels.size());
    int queue = 2999;
    for (size_t r = 0; r < _order.size(); ++r) {
        _panelRank[_order[r]] = static_cast<int>(r);
        const UIPanel* p = _panels[_order[r]].panel;
        // Queues rise strictly with the rank, whatever the panels ask for: starting queues of
        // 3000, 3000, 3010 and 3005 become 3000, 3001, 3010 and 3011.
        queue = std::max(queue + 1, p ? p->startingRenderQueue() : 3000);
        _panelQueue[_order[r]] = queue;
    }
    std::sort(_effects.begin(), _effects.end(), [](const EffectRec& a, const EffectRec& b) {
        return a.queue != b.queue ? a.queue < b.queue : a.order < b.order;
    });
    _order.resize(_widgets.size());
    for (size_t i = 0; i < _widgets.size(); ++i) _order[i] = i;
    std::sort(_order.begin(), _order.end(), [&](size_t a, size_t b) {
        const WidgetRec &wa = _widgets[a], &wb = _widgets[b];
        const int ra = _panelRank[wa.panel], rb = _panelRank[wb.panel];
        if (ra != rb) return ra < rb;
        if (wa.depth != wb.depth) return wa.depth < wb.depth;
        return wa.order < wb.order;
    });

    _list.Clear();
    // The step must be exactly one: GUILayer::Compose keeps this list's damage only when the
    // version is one above the one it last saw, and otherwise redraws everything.
    _list.SetVersion(_list.version() + 1);
    DrawDamage& damage = _list.damage();
    damage.Reset();
    // Read only past the early return, so a set flag waits through unchanged builds until the next
    // rebuild.
    if (_damageAll) damage.SetFull();
    _damageAll = false;
    _drawingSlots.clear();
    DrawBounds effects;
    auto drawEffect = [&](const EffectRec& e) {
        _list.BeginRecording(nullptr);
        DrawEffect(e);
        _list.EndRecording();
        effects.Add(_list.recordedBounds());
    };
    size_t effect = 0;
    _replayed = 0;
    _kept.clear();
    for (size_t k = 0; k < _order.size(); ++k) {
        const WidgetRec& w = _widgets[_order[k]];
        // An effect whose queue equals a panel's is drawn after that panel's widgets. With panels
        // at 3000 and 3001, an effect at 3000 lands between them and one at 2999 comes before
        // both.
        while (effect < _effects.size() && _effects[effect].queue < _panelQueue[w.panel])
            drawEffect(_effects[effect++]);
        DrawWidget(w, uint32_t(k + 1));
    }
    while (effect < _effects.size()) drawEffect(_effects[effect++]);
    // Needs the complete _kept list, so it runs after the last widget is drawn.
    DamageReordered();
    // Widgets drawn last time and not now.
    for (uint32_t slot : _drawnSlots) {
        WidgetCache& cache = CacheOf(slot);
        // DrawWidget has already stamped this rebuild's number on the slots drawn again, also when
        // a new widget took the slot; those are skipped.
        if (cache.drawnBuild != _rebuilds - 1) continue;
        damage.Add(cache.bounds);
        // Hidden widgets keep their quads for when they come back; gone ones do not.
        if (!Object::Resolve(cache.drawnId))
            ReleaseCache(slot);
        else
            _hiddenSlots.push_back(slot);
    }
    ReleaseGoneHidden();
    _drawnSlots.swap(_drawingSlots);
    // Particles have no cached key to compare, so both their former and their present area are
    // redrawn on each rebuild.
    damage.Add(_effectBounds);
    damage.Add(effects);
    _effectBounds = effects;
    _list.FinishDamage();
    for (const WidgetRec& w : _widgets) w.widget->SetDrawCallRenderQueue(_panelQueue[w.panel]);
    // Starts at 1 because entry 0 stands for widgets outside any panel and has a null pointer.
    for (size_t i = 1; i < _panels.size(); ++i) _panels[i].panel->SetDrawCallRenderQueue(_panelQueue[i]);
    return true;
}

// Finds a longest increasing subsequence of the former draw positions, which _kept lists in the
// new order. For 1, 2, 5, 3, 4 the run is 1, 2, 3, 4, so only the widget formerly fifth adds its
// bounds to the damage.
void UIDrawBuilder::DamageReordered() {
    // The longest run of kept widgets still in their former relative order
    // stays; every other kept widget was drawn in a new place among them.
    const size_t n = _kept.size();
    _runEnd.clear();
    _runPrevious.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t v = _kept[i].first;
        // _runEnd[k] is the index of the smallest value that ends a run of length k + 1. Those
        // values ascend, which the binary search relies on.
        const auto at = std::lower_bound(_runEnd.begin(), _runEnd.end(), v,
                                         [&](size_t k, uint32_t x) { return _kept[k].first < x; });
        // Links to the end of the run that is one shorter; SIZE_MAX marks the first element and
        // stops the walk back.
        _runPrevious[i] = at == _runEnd.begin() ? SIZE_MAX : *(at - 1);
        if (at == _runEnd.end())
            _runEnd.push_back(i);
        else
            *at = i;
    }
    _inRun.assign(n, false);
    for (size_t i = _runEnd.empty() ? SIZE_MAX : _runEnd.back(); i != SIZE_MAX; i = _runPrevious[i])
        _inRun[i] = true;
    for (size_t i = 0; i < n; ++i)
        if (!_inRun[i]) _list.damage().Add(CacheOf(_kept[i].second).bounds);
}

// The slot table stores the index plus one, with 0 for no entry: a stored 3 means _cache[2].
// Released entries are reused before the cache grows.
UIDrawBuilder::WidgetCache& UIDrawBuilder::CacheOf(uint32_t slot) {
    if (_cacheOf.size() <= slot) _cacheOf.resize(slot + 1, 0);
    uint32_t& at = _cacheOf[slot];
    if (at == 0) {
        if (!_freeCaches.empty()) {
            at = _freeCaches.back() + 1;
            _freeCaches.pop_back();
        } else {
            _cache.emplace_back();
            at = static_cast<uint32_t>(_cache.size());
        }
    }
    return _cache[at - 1];
}

// Same index-plus-one scheme as CacheOf, but without a free list: a frame stays with its slot, and
// Walk compares ids to notice a new owner.
UIDrawBuilder::ObjectFrame& UIDrawBuilder::FrameOf(uint32_t slot) {
    if (_frameOf.size() <= slot) _frameOf.resize(slot + 1, 0);
    uint32_t& at = _frameOf[slot];
    if (at == 0) {
        _frames.emplace_back();
        at = static_cast<uint32_t>(_frames.size());
    }
    return _frames[at - 1];
}

// A widget that stops being drawn and is destroyed later (a hidden pool item,
// an inactive popup page) is not among the last rebuild's widgets any more, so
// the hidden ones are looked at on each rebuild until they are drawn again or gone.
void UIDrawBuilder::ReleaseGoneHidden() {
    std::erase_if(_hiddenSlots, [this](uint32_t slot) {
        if (slot >= _cacheOf.size() || _cacheOf[slot] == 0) return true;
        const WidgetCache& cache = _cache[_cacheOf[slot] - 1];
        if (cache.drawnBuild == _rebuilds) return true;  // drawn again: tracked as drawn
        if (Object::Resolve(cache.drawnId)) return false;
        ReleaseCache(slot);
        return true;
    });
}

// The slot must have an entry: with 0 stored, at - 1 would wrap around to a huge index.
void UIDrawBuilder::ReleaseCache(uint32_t slot) {
    uint32_t& at = _cacheOf[slot];
    _cache[at - 1] = WidgetCache{};
    _freeCaches.push_back(at - 1);
    at = 0;
}

size_t UIDrawBuilder::cachedQuads() const {
    size_t n = 0;
    for (const WidgetCache& c : _cache) n += c.quads.size();
    return n;
}

// Answers two separate questions: whether the cached quads can be replayed, and whether the screen
// must be redrawn there. A widget coming back from hiding unchanged replays its quads, yet still
// adds damage because it was not in the previous list.
void UIDrawBuilder::DrawWidget(const WidgetRec& w, uint32_t order) {
    const DrawClip& clip = _panels[w.panel].clip;
    uint64_t key = w.key;
    Mix(key, clip.enabled);
    MixF(key, clip.x0), MixF(key, clip.y0), MixF(key, clip.x1), MixF(key, clip.y1);
    MixF(key, clip.softX), MixF(key, clip.softY);
    const ObjectId id = w.widget->Id();
    WidgetCache& cache = CacheOf(id.slot);
    DrawDamage& damage = _list.damage();
    // Without the test for 0, an entry never drawn would pass as drawn when _rebuilds is 1.
    const bool wasDrawn = cache.drawnBuild == _rebuilds - 1 && cache.drawnBuild != 0;
    if (wasDrawn && cache.drawnId != id) damage.Add(cache.bounds);  // its slot's former widget is gone
    const bool changed = !wasDrawn || cache.drawnId != id || cache.drawnKey != key;
    // Unchanged ones may still be drawn in a new order among the others.
    if (!changed) _kept.emplace_back(cache.drawnOrder, id.slot);
    // Copied now because a new recording overwrites the bounds, and the place the widget left has
    // to be redrawn too.
    const DrawBounds before = cache.bounds;
    if (cache.valid && cache.id == id && cache.key == key) {
        _list.Replay(cache.quads);
        ++_replayed;
    } else {
        UIDrawContext ctx;
        ctx.list = &_list;
        ctx.world = w.world;
        ctx.alpha = w.parentAlpha;
        ctx.clip = clip;
        _list.BeginRecording(&cache.quads);
        w.widget->Fill(ctx);
        // When the recording is not valid, the widget is filled again on the next rebuild even
        // with an equal key.
        cache.valid = _list.EndRecording();
        cache.id = id;
        cache.key = key;
        cache.bounds = _list.recordedBounds();
    }
    if (changed) {
        if (wasDrawn && cache.drawnId == id) damage.Add(before);
        damage.Add(cache.bounds);
    }
    // Written last, since the comparisons above need the values of the previous rebuild.
    cache.drawnId = id;
    cache.drawnKey = key;
    cache.drawnBuild = _rebuilds;
    cache.drawnOrder = order;
    _drawingSlots.push_back(id.slot);
}

// One quad per particle, in the colour of the particle; textured when the
// system's material slot names a texture.
void UIDrawBuilder::DrawEffect(const EffectRec& e) {
    e.system->BuildQuads(_particleQuads);
    const Texture* texture = nullptr;
    // The kind is checked before the static_cast; an asset of another kind leaves the texture
    // null.
    if (e.system->renderer.material.asset && e.system->renderer.material.asset->kind() == AssetKind::Texture)
        texture = static_cast<const Texture*>(e.system->renderer.material.asset.get());
    const DrawClip& clip = _panels[e.panel].clip;
    const glm::vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (const ParticleQuad& q : _particleQuads) {
        const glm::vec2 c = UIDrawContext::WorldToPixel(q.center);
        const glm::vec2 h = q.size * 0.5f;
        // The size is applied in pixels around the projected centre: centre (100, 50) and size
        // (20, 10) give x from 90 to 110 and y from 45 to 55. The corner order must match that of
        // uv.
        const glm::vec2 corners[4] = {
            {c.x - h.x, c.y + h.y}, {c.x - h.x, c.y - h.y}, {c.x + h.x, c.y - h.y}, {c.x + h.x, c.y + h.y}};
        _list.AddQuad(texture, corners, uv, q.color, clip);
    }
}
