/*
 * Checks how sea evaluations pass between the test's thread and one worker thread. Update takes an
 * upload step, which runs inside the call, and an evaluation, which goes to the worker through a
 * hook; it returns false while the previous evaluation is still in flight. Results lie in plain
 * memory used by both threads, so the hand-over's flag alone decides who may touch them. Jobs that
 * capture a test's locals must therefore end before those locals go out of scope.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "ocean/EvaluationHandOver.h"
#include "ocean/OceanSimulation.h"
#include "tests/ocean/OceanReference.h"

using PhillipsOcean::EvaluationHandOver;

namespace {

// One worker thread with a queue, like one thread of a pool. Its lock only
// guards the queue; results travel back through the hand-over flag alone.
class TestWorker {
public:
    TestWorker() : thread_([this] { Loop(); }) {}
    // Jobs still queued run before the join returns, since Loop leaves only on an empty queue.
    // Setting stop_ under the lock keeps the worker from testing it, missing the notify and
    // sleeping for good.
    ~TestWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        cv_.notify_one();
        thread_.join();
    }
    void Queue(EvaluationHandOver::Job job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_one();
    }
    // The hook holds a bare pointer to this worker, so the tests declare the worker before the
    // hand-over and it is destroyed later.
    EvaluationHandOver::RunOnWorker Hook() {
        return [this](EvaluationHandOver::Job job) { Queue(std::move(job)); };
    }

private:
    void Loop() {
        for (;;) {
            EvaluationHandOver::Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                cv_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Runs with the lock released, so Queue does not block behind a long evaluation.
            job();
        }
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<EvaluationHandOver::Job> jobs_;
    bool stop_ = false;
    // Must stay last: members are built in declaration order, and the new thread uses the ones
    // above at once.
    std::thread thread_;
};

void WaitIdle(const EvaluationHandOver& h) {
    while (!h.done()) std::this_thread::yield();
}

}  // namespace

TEST(EvaluationHandOverTest, WorkerProducesAndMainConsumesWholeResultsOneAtATime) {
    TestWorker worker;
    EvaluationHandOver handOver(worker.Hook());
    std::vector<int> result(4096, 0);  // plain memory, shared through the flag only
    std::atomic<int> inFlight{0};
    std::atomic<bool> overlapped{false};
    int queued = 0, uploads = 0, lastSeen = 0;
    bool torn = false, backwards = false;
    while (uploads < 200) {
        const bool handed = handOver.Update(
            [&] {
                ++uploads;
                const int v = result[0];
                // An element unlike the first means the upload saw a half-written evaluation.
                for (int x : result) torn = torn || x != v;
                backwards = backwards || v < lastSeen;
                lastSeen = v;
            },
            [&, g = queued + 1] {
                if (inFlight.fetch_add(1) != 0) overlapped = true;
                // g was fixed before queued went up, so the first evaluation fills in 1, the
                // second 2.
                for (int& x : result) x = g;
                inFlight.fetch_sub(1);
            });
        if (handed)
            ++queued;
        else
            std::this_thread::yield();
    }
    // The last evaluation may still be writing to result, which is destroyed before the worker
    // joins. After 200 uploads, 200 evaluations were queued and the last upload saw 199.
    WaitIdle(handOver);
    EXPECT_FALSE(torn);
    EXPECT_FALSE(backwards);
    EXPECT_FALSE(overlapped);
    // Each upload shows the evaluation queued by the previous one.
    EXPECT_EQ(lastSeen, queued - 1);
}

TEST(EvaluationHandOverTest, OceanFramesShowTheSeaOfTheEvaluationStartedBefore) {
    auto sim = std::make_shared<PhillipsOcean::OceanSimulation>();
    sim->N = 16;
    oceantest::TestRandom random;
    sim->Start(random);
    const std::vector<glm::vec3> rest = sim->m_position;

    TestWorker worker;
    EvaluationHandOver handOver(worker.Hook());
    std::vector<std::vector<glm::vec3>> uploads;
    std::vector<float> started;
    // Refused frames advance t too, so only accepted times go into started. If frames 1 and 2 are
    // refused, the second upload still shows t = 0 and the next evaluation gets t = 0.75.
    for (int frame = 0; uploads.size() < 12; ++frame) {
        const float t = 0.25f * frame;
        if (handOver.Update([&] { uploads.push_back(sim->m_vertices); },
                            [sim, t] { sim->EvaluateWavesFFT(t); }))
            started.push_back(t);
        else
            std::this_thread::yield();
    }
    // The reference reads the same simulation, so the last evaluation must have stopped writing to
    // it.
    WaitIdle(handOver);
    EXPECT_EQ(uploads[0], rest);  // nothing evaluated yet: the flat sea
    for (size_t i = 1; i < uploads.size(); ++i) {
        const oceantest::Surface expected = oceantest::ReferenceEvaluate(*sim, started[i - 1]);
        float diff = 0;
        for (size_t v = 0; v < rest.size(); ++v)
            diff = std::max(diff, glm::length(uploads[i][v] - expected.vertices[v]));
        EXPECT_LT(diff, 1e-4f) << "upload " << i << " should show t = " << started[i - 1];
    }
}

TEST(EvaluationHandOverTest, EvaluationInFlightOutlivesItsOwner) {
    TestWorker worker;
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    std::atomic<bool> finished{false};
    auto handOver = std::make_unique<EvaluationHandOver>(worker.Hook());
    {
        // Once this block ends, the job's own copy of the pointer is all that keeps the buffer
        // alive.
        auto data = std::make_shared<std::vector<float>>(1024, 0.0f);
        ASSERT_TRUE(handOver->Update({}, [data, gate, &finished] {
            gate.wait();
            for (float& x : *data) x += 1.0f;  // written after the owner has gone
            finished = true;
        }));
    }
    // The gate is still shut here, so the job cannot have finished; a destructor that waited for
    // it would hang.
    handOver.reset();
    release.set_value();
    while (!finished) std::this_thread::yield();
}

TEST(EvaluationHandOverTest, FailedEvaluationIsLoggedAndFreesTheFlag) {
    engine::LogCapture log;
    TestWorker worker;
    EvaluationHandOver handOver(worker.Hook());
    ASSERT_TRUE(handOver.Update({}, [] { throw std::runtime_error("no memory"); }));
    WaitIdle(handOver);
    // Read as soon as the flag shows idle, so the error has to be logged before the flag is freed.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error, "Ocean: wave evaluation failed: no memory"), 1);
    int uploads = 0;
    EXPECT_TRUE(handOver.Update([&] { ++uploads; }, [] {}));
    EXPECT_EQ(uploads, 1);
    WaitIdle(handOver);
}

TEST(EvaluationHandOverTest, QueueThatRefusesLeavesTheOceanIdle) {
    EvaluationHandOver handOver([](EvaluationHandOver::Job) { throw std::runtime_error("pool stopped"); });
    // The hook throws on the calling thread, and Update has to pass that on with the flag freed
    // again.
    EXPECT_THROW(handOver.Update({}, [] {}), std::runtime_error);
    EXPECT_TRUE(handOver.done());
}

// On the fixed clock the frame waits for the evaluation in flight: every frame
// uploads, and each upload shows the evaluation queued the frame before.
TEST(EvaluationHandOverTest, WaitingEachFrameHandsOverEveryFrameInOrder) {
    TestWorker worker;
    EvaluationHandOver handOver(worker.Hook());
    std::vector<int> result(4096, 0);
    int seen = -1;
    bool skipped = false, torn = false;
    for (int frame = 0; frame < 100; ++frame) {
        handOver.Wait();
        const bool handed = handOver.Update(
            [&] {
                // The fill runs front to back, so comparing the two ends is enough to catch a
                // partial one.
                torn = torn || result.front() != result.back();
                skipped = skipped || result[0] != seen + 1;
                seen = result[0];
            },
            [&, frame] {
                // Delays of 0, 200 and 400 microseconds in turn make some evaluations outlast
                // their frame, so Wait really has to wait.
                std::this_thread::sleep_for(std::chrono::microseconds(frame % 3 * 200));
                for (int& x : result) x = frame + 1;
            });
        EXPECT_TRUE(handed);
    }
    handOver.Wait();
    EXPECT_FALSE(skipped);
    EXPECT_FALSE(torn);
    // Frame 99 uploads the 99 written by frame 98; the final 100 is never uploaded.
    EXPECT_EQ(seen, 99);
}
