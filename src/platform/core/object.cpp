/*
 * Gives every Object a slot in one process-wide table and turns handles back into pointers.
 * Construction takes a slot and a fresh serial, unregistering clears the slot for reuse, and a
 * lookup succeeds only while slot and serial both match. The table has no lock.
 */
#include "platform/core/object.hpp"

#include <cassert>
#include <vector>

namespace platform {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint64_t serial = 0;
};

// The registry is process-wide, like the objects' identity: handles from an earlier scene or an
// earlier engine instance simply fail to resolve.
struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a zero handle is empty
    std::vector<std::uint32_t> freeSlots;
    std::uint64_t nextSerial = 1;
    std::size_t live = 0;

    Handle add(Object* object) {
        std::uint32_t slot;
        // Freed slots are reused first, under a new serial: if the first object held {1, 1} and is
        // gone, the next gets {1, 2}, which the old handle does not match.
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = static_cast<std::uint32_t>(slots.size());
            slots.emplace_back();
        }
        assert(object && "only a live object gets a handle");
        slots[slot] = {object, nextSerial};
        ++live;
        return {slot, nextSerial++};
    }

    void remove(Handle h) {
        if (h.slot >= slots.size() || slots[h.slot].serial != h.serial) return;
        assert(live > 0 && "an object leaves the registry once, after it joined");
        slots[h.slot] = {};
        freeSlots.push_back(h.slot);
        --live;
    }

    Object* resolve(Handle h) const {
        if (h.serial == 0 || h.slot >= slots.size()) return nullptr;
        const Slot& s = slots[h.slot];
        return s.serial == h.serial ? s.object : nullptr;
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() : handle_(registry().add(this)) {}
Object::Object(const Object&) : handle_(registry().add(this)) {}
Object::~Object() {
    unregister();
}

void Object::unregister() {
    // An empty handle would match the unused slot 0 in remove() and put it on the free list, so it
    // must stop here. This also lets the destructor follow an earlier unregister().
    if (!alive()) return;
    registry().remove(handle_);
    handle_ = {};
}

Object* resolveHandle(Handle handle) {
    return registry().resolve(handle);
}
std::size_t liveObjectCount() {
    return registry().live;
}

}  // namespace platform
