#include "engine/core/WorkerPool.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A browser page without shared memory (not cross-origin isolated) has no
// threads: the work runs at once, on the caller's thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

class Pool {
public:
    Pool() {
        if (!kThreads) return;
        unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Run(); });
    }
    ~Pool() {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void Push(std::function<void()> f) {
        if (threads_.empty()) return RunInline(f);
        {
            std::lock_guard<std::mutex> lock(m_);
            queue_.push_back(std::move(f));
            ++pending_;
        }
        cv_.notify_one();
    }
    void WaitIdle() {
        std::unique_lock<std::mutex> lock(m_);
        idle_.wait(lock, [this] { return pending_ == 0; });
    }
    int Count() const { return static_cast<int>(threads_.size()); }

private:
    static void RunInline(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            Log::Error(std::string("worker task failed: ") + e.what());
        } catch (...) {
            Log::Error("worker task failed");
        }
    }
    void Run() {
        for (;;) {
            std::function<void()> f;
            {
                std::unique_lock<std::mutex> lock(m_);
                cv_.wait(lock, [this] { return stop_ || !queue_.empty(); });
                if (stop_ && queue_.empty()) return;
                f = std::move(queue_.front());
                queue_.pop_front();
            }
            RunInline(f);
            {
                std::lock_guard<std::mutex> lock(m_);
                --pending_;
            }
            idle_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::deque<std::function<void()>> queue_;
    std::vector<std::thread> threads_;
    int pending_ = 0;
    bool stop_ = false;
};

// Kept: its threads are started once for the process; a reset between games
// must not join them under work the ocean or a texture decode still hands in.
Pool& ThePool() { return Context::Get().Kept<Pool>(); }
}  // namespace

void WorkerPool::QueueUserWorkItem(std::function<void()> work) { ThePool().Push(std::move(work)); }
void WorkerPool::WaitIdle() { ThePool().WaitIdle(); }
int WorkerPool::ThreadCount() { return ThePool().Count(); }

}  // namespace engine
