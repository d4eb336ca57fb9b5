#pragma once
// A reference kept across frames to an object or a component that can be
// destroyed meanwhile. It holds the pointer with the index and generation of
// the slot its target took when made; the slot's generation moves on when the
// target is deleted, so checking a handle is one comparison, and a handle of
// a deleted target never comes back alive, whatever is made in its place.
#include <cstdint>

namespace engine {

class HandleSlots {
public:
    struct Id {
        uint32_t index = 0;  // 0: no slot
        uint32_t generation = 0;
    };
    // A slot for a new target (a freed one when there is one).
    static Id Take();
    // The target is gone: the slot's generation moves on. A slot whose
    // generation would wrap around is never handed out again.
    static void Release(Id id);
    static bool Alive(Id id);
};

// Handle<GameObject>, Handle<Text>, ...: T has handleId() (GameObject and Component do).
template <class T> class Handle {
public:
    Handle() = default;
    Handle(T* target) : target_(target) {  // taken from a pointer, as a pointer would be
        if (target) id_ = target->handleId();
    }
    // The target, or nullptr once it has been deleted (or for an empty handle).
    T* get() const { return target_ && HandleSlots::Alive(id_) ? target_ : nullptr; }
    // Used as the pointer it stands for: `if (h)`, `h->name`, `h == nullptr`.
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    void reset() { *this = Handle(); }

private:
    T* target_ = nullptr;
    HandleSlots::Id id_;
};

}  // namespace engine
