#include "engine/scene/Handle.h"

#include <vector>

namespace engine {

namespace {
// Generation of each slot; slot 0 stays unused so an empty Id is never alive.
std::vector<uint32_t>& Generations() {
    static std::vector<uint32_t> generations(1, 0);
    return generations;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace

HandleSlots::Id HandleSlots::Take() {
    auto& gens = Generations();
    auto& free = FreeSlots();
    if (!free.empty()) {
        const uint32_t index = free.back();
        free.pop_back();
        return {index, gens[index]};
    }
    gens.push_back(1);
    return {static_cast<uint32_t>(gens.size() - 1), 1};
}

void HandleSlots::Release(Id id) {
    auto& gens = Generations();
    if (id.index == 0 || id.index >= gens.size() || gens[id.index] != id.generation) return;
    if (++gens[id.index] == 0) return;  // worn out: retired, so no old handle can match it again
    FreeSlots().push_back(id.index);
}

bool HandleSlots::Alive(Id id) {
    const auto& gens = Generations();
    return id.index != 0 && id.index < gens.size() && gens[id.index] == id.generation;
}

}  // namespace engine
