#include "ocean/EvaluationHandOver.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace PhillipsOcean {

EvaluationHandOver::EvaluationHandOver(RunOnWorker runOnWorker)
    : m_state(std::make_shared<Shared>()), m_runOnWorker(std::move(runOnWorker)) {}

// The flag's sequentially consistent load and stores order every read and
// write of the results around them, so no separate fence is needed (and
// ThreadSanitizer, which cannot follow a lone fence, checks the hand-over).
bool EvaluationHandOver::done() const { return m_state->done.load(std::memory_order_seq_cst); }

void EvaluationHandOver::Wait() const { m_state->done.wait(false, std::memory_order_seq_cst); }

bool EvaluationHandOver::Update(const std::function<void()>& upload, Job evaluate) {
    if (!done()) return false;
    if (upload) upload();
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
    state.done.store(true, std::memory_order_seq_cst);
    state.done.notify_all();
}

}  // namespace PhillipsOcean
