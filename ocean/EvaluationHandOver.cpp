#include "ocean/EvaluationHandOver.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace PhillipsOcean {

EvaluationHandOver::EvaluationHandOver(RunOnWorker runOnWorker)
    : m_state(std::make_shared<Shared>()), m_runOnWorker(std::move(runOnWorker)) {}

bool EvaluationHandOver::done() const {
    const bool d = m_state->done.load(std::memory_order_seq_cst);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    return d;
}

bool EvaluationHandOver::Update(const std::function<void()>& upload, Job evaluate) {
    if (!done()) return false;
    if (upload) upload();
    std::atomic_thread_fence(std::memory_order_seq_cst);
    m_state->done.store(false, std::memory_order_seq_cst);
    try {
        m_runOnWorker([state = m_state, evaluate = std::move(evaluate)] { RunThreaded(*state, evaluate); });
    } catch (...) {
        // Nothing was queued: stay idle so the next frame tries again.
        m_state->done.store(true, std::memory_order_seq_cst);
        throw;
    }
    return true;
}

void EvaluationHandOver::RunThreaded(Shared& state, const Job& evaluate) {
    try {
        if (evaluate) evaluate();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Ocean: wave evaluation failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("Ocean: wave evaluation failed");
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
    state.done.store(true, std::memory_order_seq_cst);
}

}  // namespace PhillipsOcean
