#pragma once
// Weak handles. Every GameObject and Component owns a slot in one registry; a `Ref<T>` keeps the
// slot index and its generation and reads empty as soon as the object is destroyed, even if the
// slot is reused later. Copying a Ref is free; reading one is an index and a compare.
#include <cstdint>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace sky {

class Object;

class ObjectRegistry {
public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0; // 0 never names a live object
        bool operator==(const Id&) const = default;
    };
    static Id add(Object* obj);
    static void remove(Id id);
    static Object* get(Id id) {
        auto& s = slots();
        if (id.generation == 0 || id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    /// Live objects, for leak reports and tests.
    static size_t liveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& slots();
    static std::vector<uint32_t>& freeList();
};

/// Base of everything a Ref can point at.
class Object {
public:
    Object() : id_(ObjectRegistry::add(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectRegistry::remove(id_); }
    ObjectRegistry::Id objectId() const { return id_; }
    /// True once destroyed (at once, or when a delayed destroy has run).
    bool isDestroyed() const { return destroyed_; }

protected:
    // Called by the owner when the object is logically destroyed; handles read empty from now on.
    void markDestroyed() {
        if (!destroyed_) {
            destroyed_ = true;
            ObjectRegistry::remove(id_);
        }
    }

private:
    ObjectRegistry::Id id_;
    bool destroyed_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p && !static_cast<const Object*>(p)->isDestroyed()) id_ = static_cast<const Object*>(p)->objectId();
    }
    template <class U>
    Ref(const Ref<U>& o) requires std::is_convertible_v<U*, T*> : Ref(static_cast<T*>(o.get())) {}

    T* get() const { return static_cast<T*>(ObjectRegistry::get(id_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }

private:
    ObjectRegistry::Id id_;
};

} // namespace sky
