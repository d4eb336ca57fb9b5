#pragma once
// A small pool of worker threads for work that must not stall a frame.
#include <functional>

namespace engine {

class WorkerPool {
public:
    static void QueueUserWorkItem(std::function<void()> work);
    // Blocks until every queued item has run (shutdown and tests).
    static void WaitIdle();
    static int ThreadCount();
};

}  // namespace engine
