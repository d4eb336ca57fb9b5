#pragma once
// Seconds per call of a function: the best of seven rounds, each running it in
// batches until the round is long enough to time against the clock's grain.
#include <algorithm>
#include <chrono>

inline double SecondsPerCall(void (*fn)(), int batch, double roundSeconds) {
    using clock = std::chrono::steady_clock;
    double best = 1e9;
    for (int round = 0; round < 7; ++round) {
        int calls = 0;
        auto start = clock::now();
        double elapsed = 0;
        do {
            for (int i = 0; i < batch; ++i) fn();
            calls += batch;
            elapsed = std::chrono::duration<double>(clock::now() - start).count();
        } while (elapsed < roundSeconds);
        best = std::min(best, elapsed / calls);
    }
    return best;
}
