/*
 * Remembers which scaled images are asked for and keeps the texels of those that recur across
 * frames, within a texel budget. Find records a sighting and later hands back the entry with fill
 * set; the caller then calls Reserve, writes the texels and calls Filled, or calls Skip to stop
 * further offers. Entries share one linearly probed table, and erasing shifts them, so an Image
 * pointer must not be held across calls that may erase.
 */
#include "engine/backend/sdl/ScaledImages.h"

#include "engine/assets/Texture.h"

ScaledImages::ScaledImages(size_t mostTexels) : _slots(kSlots), _mostTexels(mostTexels) {}

size_t ScaledImages::Hash(const Key& k) {
    uint64_t h = reinterpret_cast<uintptr_t>(k.texture) * 0x9E3779B97F4A7C15ull;
    const int parts[] = {int(k.version), k.sx, k.sy, k.sw, k.sh, k.w, k.h, k.flips};
    for (int p : parts) h = (h ^ uint32_t(p)) * 0xFF51AFD7ED558CCDull;
    return size_t(h ^ (h >> 29));
}

// The probe stops at the first unused slot, so the table must never be completely full, and
// masking needs kSlots to be a power of two.
ScaledImages::Image* ScaledImages::Lookup(const Key& key) {
    for (size_t i = Hash(key) & (kSlots - 1);; i = (i + 1) & (kSlots - 1)) {
        Image& e = _slots[i];
        if (!e.used) return nullptr;
        if (e.key == key) return &e;
    }
}

ScaledImages::Image* ScaledImages::Find(const Key& key, const Texture& texture, bool& fill) {
    fill = false;
    const size_t n = size_t(key.w) * key.h;
    if (key.w <= 0 || key.h <= 0 || n > _mostTexels / 4) return nullptr;
    Image* e = Lookup(key);
    if (e && e->owned && e->owner.expired()) {
        // A Texture freed and another made at its address: this is a first sighting.
        Release(*e);
        e->owner = texture.weak_from_this();
        // A texture without a shared owner also gives an expired weak pointer; owned keeps that
        // case from being taken for a freed texture.
        e->owned = !e->owner.expired();
        e->lastFrame = _frame;
        e->frames = 1;
        return nullptr;
    }
    if (!e) {
        if (_used >= kMostUsed) DropSightings();
        if (_used >= kMostUsed) return nullptr;
        size_t i = Hash(key) & (kSlots - 1);
        while (_slots[i].used) i = (i + 1) & (kSlots - 1);
        Image& s = _slots[i];
        s.key = key;
        s.owner = texture.weak_from_this();
        s.owned = !s.owner.expired();
        s.used = true;
        s.filled = false;
        s.frames = 1;
        s.lastFrame = _frame;
        ++_used;
        return nullptr;
    }
    if (e->filled) {
        e->lastFrame = _frame;
        return e;
    }
    // Seen on earlier frames at this size: worth keeping. Seen only earlier in
    // this one (the bands of a frame, a row of equal quads), not yet.
    if (e->lastFrame == _frame) return nullptr;
    e->lastFrame = _frame;
    // Counts distinct frames, not necessarily consecutive: with a limit of 2, two frames are
    // counted and the third offers the fill.
    if (e->frames < kFramesBeforeKept) {  // (kNever is more)
        ++e->frames;
        return nullptr;
    }
    if (e->frames == kNever) return nullptr;
    fill = true;
    return e;
}

bool ScaledImages::Reserve(Image& image) {
    const size_t n = size_t(image.key.w) * image.key.h;
    if (!MakeRoom(n, image)) return false;
    // One extra word per row holds the flag Filled writes: 100 by 50 takes 5050 words, though only
    // 5000 count against the budget.
    image.texels.resize(n + size_t(image.key.h));
    image.filled = true;
    _texels += n;
    ++_ready;
    ++_made;
    return true;
}

void ScaledImages::Skip(Image& image) {
    image.frames = kNever;
}

void ScaledImages::Filled(Image& image) {
    const int w = image.key.w, h = image.key.h;
    for (int j = 0; j < h; ++j) {
        const uint32_t* r = image.texels.data() + size_t(j) * w;
        bool same = true;
        for (int i = 1; i < w && same; ++i) same = r[i] == r[0];
        // A row flag of 1 means a single colour throughout; for 3 by 2 the flags sit at indexes 6
        // and 7.
        image.texels[size_t(w) * h + size_t(j)] = same ? 1u : 0u;
    }
}

void ScaledImages::Release(Image& image) {
    if (image.filled) {
        _texels -= size_t(image.key.w) * image.key.h;
        --_ready;
    }
    image.filled = false;
    // Swapping with an empty vector gives the memory back, which clear() would not.
    std::vector<uint32_t>().swap(image.texels);
}

bool ScaledImages::MakeRoom(size_t need, Image& into) {
    const size_t words = need + size_t(into.key.h);
    while (_texels + need > _mostTexels) {
        Image* oldest = nullptr;
        for (Image& e : _slots)
            if (e.used && e.filled && e.lastFrame < _frame && (!oldest || e.lastFrame < oldest->lastFrame))
                oldest = &e;
        // Images used this frame are not evicted, so this can fail; evictions already made stand.
        if (!oldest) return false;
        if (into.texels.capacity() < words && oldest->texels.capacity() >= words &&
            oldest->texels.capacity() <= 2 * words)
            into.texels.swap(oldest->texels);  // released below as an empty buffer
        Release(*oldest);                      // its slot stays, as a sighting
    }
    return true;
}

void ScaledImages::Erase(size_t slot) {
    // Linear probing: later entries of the same run move back into the hole,
    // so that every entry stays reachable from its home slot.
    Release(_slots[slot]);
    _slots[slot] = Image{};
    --_used;
    size_t hole = slot;
    for (size_t j = (slot + 1) & (kSlots - 1); _slots[j].used; j = (j + 1) & (kSlots - 1)) {
        const size_t home = Hash(_slots[j].key) & (kSlots - 1);
        // With the hole at 5, an entry at 7 whose home is 6 stays, while one whose home is 4
        // moves. The second form handles a run that wraps past the table's end.
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (stays) continue;
        _slots[hole] = std::move(_slots[j]);
        _slots[j] = Image{};
        hole = j;
    }
}

void ScaledImages::DropSightings() {
    // An erase can move a later entry into slot i: look at it again.
    for (size_t i = 0; i < kSlots;) {
        const Image& e = _slots[i];
        if (e.used && !e.filled && e.lastFrame < _frame)
            Erase(i);
        else
            ++i;
    }
}

void ScaledImages::PurgeGone() {
    for (size_t i = 0; i < kSlots;) {
        const Image& e = _slots[i];
        if (e.used && e.owned && e.owner.expired())
            Erase(i);
        else
            ++i;
    }
}

void ScaledImages::DropOldVersions(const Texture* texture, uint32_t version) {
    for (size_t i = 0; i < kSlots;) {
        const Image& e = _slots[i];
        if (e.used && e.key.texture == texture && e.key.version != version)
            Erase(i);
        else
            ++i;
    }
}

void ScaledImages::Clear() {
    for (Image& e : _slots) {
        // Releasing first keeps the texel and ready counts right.
        Release(e);
        e = Image{};
    }
    _used = 0;
}
