/*
 * Gives each Object a slot in one shared table and turns ids back into pointers. The constructor
 * reuses a freed slot or appends one; the destructor empties the slot and raises its generation,
 * so that old ids stop matching.
 */
#include "engine/Object.h"

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// The one slot table of the process; objects live on the main thread only.
struct SlotTable {
    // Slot 0 is taken from the start, so the first object gets slot 1.
    std::vector<Slot> slots = std::vector<Slot>(1);
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}
}  // namespace

Object::Object() {
    SlotTable& t = Table();
    uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    t.slots[slot].object = this;
    _id = {slot, t.slots[slot].generation};
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.slots[_id.slot];
    s.object = nullptr;
    // If slot 5 was at generation 1, the id {5, 1} fails from here on and the next object there
    // gets {5, 2}.
    ++s.generation;
    t.free.push_back(_id.slot);
}

void Object::MarkDestroyed() {
    _destroyed = true;
}

Object* Object::Resolve(ObjectId id) {
    if (id.slot == 0) return nullptr;
    SlotTable& t = Table();
    if (id.slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.slot];
    if (s.generation != id.generation || !s.object || s.object->_destroyed) return nullptr;
    return s.object;
}

Object* Object::ResolveIncludingDestroyed(ObjectId id) {
    if (id.slot == 0) return nullptr;
    SlotTable& t = Table();
    if (id.slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}
