#include "engine/core/Context.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {

constinit Context Context::instance_;

namespace {
// Guards order_ and slot creation; here, so that every header need not read <mutex>.
constinit std::mutex g_lock;
}  // namespace

size_t Context::NextId() {
    static std::atomic<size_t> next{0};
    size_t id = next.fetch_add(1);
    if (id >= kMaxSlots) {
        std::fprintf(stderr, "engine context: more than %zu state slots\n", kMaxSlots);
        std::abort();
    }
    return id;
}

Context::SlotBase* Context::Install(size_t id, bool kept, SlotBase* made) {
    std::lock_guard lock(g_lock);
    if (SlotBase* there = slots_[id].load(std::memory_order_acquire)) {
        delete made;
        return there;
    }
    slots_[id].store(made, std::memory_order_release);
    order_[orderCount_++] = {id, kept};
    return made;
}

bool Context::EndNewest(bool all) {
    SlotBase* doomed = nullptr;
    {
        std::lock_guard lock(g_lock);
        for (size_t i = orderCount_; i-- > 0;) {
            if (order_[i].kept && !all) continue;
            doomed = slots_[order_[i].id].exchange(nullptr, std::memory_order_acq_rel);
            std::copy(order_ + i + 1, order_ + orderCount_, order_ + i);
            --orderCount_;
            break;
        }
    }
    if (!doomed) return false;
    // Outside the lock: a destructor may use (and so re-create) another slot,
    // which then ends in a later round.
    delete doomed;
    return true;
}

void Context::Reset() {
    while (EndNewest(false)) {
    }
    time = TimeState{};
    screen = ScreenState{};
    audio = AudioMixState{};
}

Context::~Context() {
    while (EndNewest(false)) {
    }
    while (EndNewest(true)) {
    }
}

}  // namespace engine
