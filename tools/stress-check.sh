#!/usr/bin/env bash
# The longer checks of `./check --full`, after the normal build and tests:
#  1. a clang build with AddressSanitizer, UndefinedBehaviorSanitizer (with
#     float-cast-overflow) and libFuzzer coverage (build-stress/);
#  2. each fuzz target for a fixed number of inputs with a fixed seed, on a
#     copy of its corpus in tests/corpus/;
#  3. the soak: random play across every scene under the sanitizers;
#  4. the kill test: 200 kills of the headless game at random store writes.
# Any sanitizer report, fuzz finding, memory growth or store failure fails it.
set -euo pipefail
cd "$(dirname "$0")/.."
FUZZ_SECONDS=${FUZZ_SECONDS:-60}
SOAK_ROUNDS=${SOAK_ROUNDS:-2100}
KILL_RUNS=${KILL_RUNS:-200}
jobs=$(nproc)

stamp() { echo "== $(date +%H:%M:%S) $*"; }

stamp "sanitizer and fuzz build"
CC=clang CXX=clang++ cmake -S . -B build-stress -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGALLEYS_SANITIZE=address,undefined,float-cast-overflow -DGALLEYS_STRESS=ON \
  -DGALLEYS_TESTS=OFF -DGALLEYS_BENCH=OFF >/dev/null
cmake --build build-stress -j"$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:${UBSAN_OPTIONS:-}"

work=$(mktemp -d /tmp/galleys-stress-XXXXXX)
trap 'rm -rf "$work"' EXIT
# A fixed seed and a fixed number of inputs per target (about a minute each on
# one core) make the run the same on every machine; the time limit is only a cap.
# The model reader and the template expander came in for a little of the
# document and scene loader targets' time, so the whole run takes as long.
declare -A FUZZ_RUNS=([element_scan]=150000 [xml_document]=480000 [scene_loader]=45000 [template_expander]=6000
  [model_reader]=80000 [store_open]=15000 [text_layout]=60000)
for target in element_scan xml_document scene_loader template_expander model_reader store_open text_layout; do
  runs=${FUZZ_RUNS[$target]}
  [ -n "${FUZZ_SCALE:-}" ] && runs=$((runs * FUZZ_SCALE / 100))
  stamp "fuzz $target, $runs inputs"
  mkdir -p "$work/$target"
  # New inputs go to the scratch folder; the corpus in tests/ stays as committed.
  if ! build-stress/fuzz/fuzz_"$target" "$work/$target" "tests/corpus/$target" \
      -seed=1 -runs="$runs" -max_total_time=$((FUZZ_SECONDS * 3)) -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -artifact_prefix="$work/" -print_final_stats=1 >"$work/$target.log" 2>&1; then
    tail -60 "$work/$target.log"
    echo "fuzz $target: a finding (input kept in build-stress/)"
    cp "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* build-stress/ 2>/dev/null || true
    exit 1
  fi
  grep -E "^stat::number_of_executed_units" "$work/$target.log" | sed "s/^/fuzz $target: /"
done

stamp "soak, $SOAK_ROUNDS rounds"
build-stress/soak --rounds "$SOAK_ROUNDS" --log "$work/soak.log"

stamp "kill test, $KILL_RUNS kills"
python3 stress/kill_test.py --binary build/galleys --runs "$KILL_RUNS"
stamp "done"
