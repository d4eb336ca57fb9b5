#pragma once
// Hands the wave evaluation between the frame loop and a worker thread through
// one flag, read and written sequentially consistent: true when no
// evaluation is in flight and the results may be read. At most one evaluation
// runs at a time; no lock is taken.
#include <atomic>
#include <functional>
#include <memory>

namespace PhillipsOcean {

class EvaluationHandOver {
public:
    using Job = std::function<void()>;
    // Queues a job on a worker thread (the engine's pool, or a test thread).
    using RunOnWorker = std::function<void(Job)>;

    explicit EvaluationHandOver(RunOnWorker runOnWorker);

    // Main thread, once a frame. While an evaluation is in flight nothing
    // happens and false comes back. Otherwise upload() reads the finished
    // results, the flag is cleared and evaluate is queued on the worker; the
    // flag is set again once it returns (or throws, which is logged).
    // evaluate must own what it writes (e.g. hold a shared_ptr), since it may
    // outlive the caller; the flag itself lives as long as the job.
    bool Update(const std::function<void()>& upload, Job evaluate);

    // True when no evaluation is in flight.
    bool done() const;
    // Blocks until the evaluation in flight, if any, has returned.
    void Wait() const;

private:
    struct Shared {
        std::atomic<bool> done{true};
    };
    static void RunThreaded(Shared& state, const Job& evaluate);

    std::shared_ptr<Shared> m_state;
    RunOnWorker m_runOnWorker;
};

}  // namespace PhillipsOcean
