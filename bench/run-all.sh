#!/usr/bin/env bash
# Every benchmark program in one command: builds them in a Release folder, runs each in turn and fails
# when one of them fails. A program fails when it exits with an error or a signal (an abort, a crash), or
# when one of its benchmarks reports an error or was skipped; the failures are named at the end.
#   bench/run-all.sh                             each program as it stands (its pairs interleaved)
#   bench/run-all.sh --benchmark_repetitions=1   flags given go to every program
# BUILD_DIR (default build/rel) and JOBS (default 3) choose where and how wide it builds. The scale
# benchmark has its own command, bench/scale.sh.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build/rel}
programs=()
for source in bench/*.cpp; do
  name=$(basename "$source" .cpp)
  [ "$name" = scale ] || programs+=("$name")
done
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON >/dev/null || exit 1
cmake --build "$BUILD" -j"${JOBS:-3}" --target "${programs[@]}" || { echo "run-all: the build failed" >&2; exit 1; }
output=$(mktemp)
trap 'rm -f "$output"' EXIT
failed=()
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for name in "${programs[@]}"; do
  echo "== $name"
  "$BUILD/bench/$name" "$@" 2>&1 | tee "$output"
  status=${PIPESTATUS[0]}
  if [ "$status" -ne 0 ]; then
    if [ "$status" -gt 128 ]; then
      failed+=("$name (killed by signal $((status - 128)))")
    else
      failed+=("$name (exit $status)")
    fi
  elif grep -q "ERROR OCCURRED\|SKIPPED" "$output"; then
    failed+=("$name ($(grep -c "ERROR OCCURRED\|SKIPPED" "$output") benchmarks reported an error)")
  fi
done
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
if [ ${#failed[@]} -gt 0 ]; then
  echo >&2
  echo "run-all: ${#failed[@]} of ${#programs[@]} benchmark programs FAILED:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  exit 1
fi
echo "run-all: all ${#programs[@]} benchmark programs ran to their end"
