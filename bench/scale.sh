#!/usr/bin/env bash
# The scale benchmark in one command: builds the benchmark in a Release folder, then for 100, 1,000 and
# 10,000 realistic SPIRs (and 100,000 with --with-100000, or the sizes given) makes an installation and
# runs each operation once in a process of its own, printing its time and the process's peak memory.
#   bench/scale.sh                 100, 1,000 and 10,000 SPIRs
#   bench/scale.sh --with-100000   also 100,000 (20 million lines: ~10 GB of disk and a long fill)
#   bench/scale.sh 500 5000        the sizes given
# BUILD_DIR (default build/rel) and JOBS (default all cores) choose where and how wide it builds;
# SCALE_DIR (default a temporary folder) where the installations are made.
set -euo pipefail
cd "$(dirname "$0")/.."
sizes=(100 1000 10000)
if [ "${1:-}" = "--with-100000" ]; then
  sizes+=(100000)
elif [ $# -gt 0 ]; then
  sizes=("$@")
fi
BUILD=${BUILD_DIR:-build/rel}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEL_BENCH=ON >/dev/null
cmake --build "$BUILD" -j"${JOBS:-$(nproc)}" --target scale >/dev/null
work=$(mktemp -d "${SCALE_DIR:-${TMPDIR:-/tmp}}/quorvel-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
operations=(open startup tree expand export form search currency rebuild copy delete)
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in "${sizes[@]}"; do
  start=$(date +%s%N)
  "$BUILD/bench/scale" --make="$n" "$work/$n"
  made=$((($(date +%s%N) - start) / 1000000))
  echo "== $n SPIRs (made in $((made / 1000)).$((made % 1000 / 100)) s, $(du -sh "$work/$n" | cut -f1))"
  for op in "${operations[@]}"; do
    "$BUILD/bench/scale" --run="$op" "$work/$n" || true
  done
  rm -rf "${work:?}/$n"
done
