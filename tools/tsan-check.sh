#!/usr/bin/env bash
# Builds the test binary with ThreadSanitizer and runs the worker hand-over
# tests (the ocean's wave evaluation hands results over through one flag).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -DGALLEYS_SANITIZE=thread -DGALLEYS_BENCH=OFF >/dev/null
cmake --build build-tsan -j"$(nproc)" --target galleys_tests
TSAN_OPTIONS="halt_on_error=1 ${TSAN_OPTIONS:-}" build-tsan/galleys_tests --gtest_filter='*HandOver*'
