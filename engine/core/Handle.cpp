/*
 * Hands out registry slots and recycles them through a free list, raising a slot's generation on
 * removal so old ids stop matching.
 */
#include "engine/core/Handle.h"

namespace sky {

std::vector<ObjectRegistry::Slot>& ObjectRegistry::slots() {
    static std::vector<Slot> s(1); // slot 0 stays unused so a zeroed id is never valid
    return s;
}

std::vector<uint32_t>& ObjectRegistry::freeList() {
    static std::vector<uint32_t> f;
    return f;
}

ObjectRegistry::Id ObjectRegistry::add(Object* obj) {
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = uint32_t(s.size());
        s.push_back({});
    }
    s[index].object = obj;
    return {index, s[index].generation};
}

void ObjectRegistry::remove(Id id) {
    auto& s = slots();
    // A second remove with the same id stops here, so markDestroyed followed by ~Object frees the
    // slot once.
    if (id.generation == 0 || id.index >= s.size() || s[id.index].generation != id.generation) return;
    s[id.index].object = nullptr;
    s[id.index].generation++;
    // On overflow 0 is skipped, because get treats it as no object.
    if (s[id.index].generation == 0) s[id.index].generation = 1;
    freeList().push_back(id.index);
}

size_t ObjectRegistry::liveCount() {
    size_t n = 0;
    for (auto& slot : slots())
        if (slot.object) ++n;
    return n;
}

} // namespace sky
