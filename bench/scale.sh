#!/usr/bin/env bash
# The scale benchmark in one command: builds the benchmarks in a Release folder, then for 100, 1,000 and
# 10,000 realistic SPIRs (and 100,000 with --with-100000, or the sizes given) makes an installation and
# runs each operation once in a process of its own, printing its time and the process's peak memory;
# then the supplier exchange import and the catalogue import of 1,000, 10,000 and 100,000 lines, each
# into a new database; at the end the growth of time and peak memory per x10 of every operation.
#   bench/scale.sh                 100, 1,000 and 10,000 SPIRs
#   bench/scale.sh --with-100000   also 100,000 (20 million lines: ~10 GB of disk and a long fill)
#   bench/scale.sh 500 5000        the sizes given
# BUILD_DIR (default build/rel) and JOBS (default all cores) choose where and how wide it builds;
# SCALE_DIR (default a temporary folder) where the installations are made; IMPORT_SIZES (default
# "1000 10000 100000") the lines of the imports, "" for none; COPY_SIZES (default "10000 100000") the
# lines of the SPIR that Copy SPIR copies, against a bare copy, nine times each alternating, "" for none.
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
cmake --build "$BUILD" -j"${JOBS:-$(nproc)}" --target scale supplier_import catalogue_import >/dev/null
read -r -a import_sizes <<<"${IMPORT_SIZES-1000 10000 100000}"
work=$(mktemp -d "${SCALE_DIR:-${TMPDIR:-/tmp}}/quorvel-scale.XXXXXX")
trap 'rm -rf "$work"' EXIT
operations=(open startup tree expand export form search proposal requisition currency rebuild copy delete)
results="$work/results"
: >"$results"
# Runs one measurement, prints its line and keeps "size operation ms peak-MiB" for the growth.
measure()
{
  local size=$1 line
  shift
  line=$("$@") || true
  echo "$line"
  awk -v n="$size" 'NF >= 5 && $3 == "ms" { print n, $1, $2, $4 }' <<<"$line" >>"$results"
}
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in "${sizes[@]}"; do
  start=$(date +%s%N)
  "$BUILD/bench/scale" --make="$n" "$work/$n"
  made=$((($(date +%s%N) - start) / 1000000))
  echo "== $n SPIRs (made in $((made / 1000)).$((made % 1000 / 100)) s, $(du -sh "$work/$n" | cut -f1))"
  for op in "${operations[@]}"; do
    measure "$n" "$BUILD/bench/scale" --run="$op" "$work/$n"
  done
  rm -rf "${work:?}/$n"
done
for n in "${import_sizes[@]}"; do
  echo "== imports of $n lines"
  measure "$n" "$BUILD/bench/supplier_import" --peak-rss="$n"
  measure "$n" "$BUILD/bench/catalogue_import" --peak-rss="$n"
done
read -r -a copy_sizes <<<"${COPY_SIZES-10000 100000}"
if [ ${#copy_sizes[@]} -gt 0 ]; then
  echo "== Copy SPIR of ${copy_sizes[*]} lines: the program against a bare copy (medians of 9, alternating)"
  "$BUILD/bench/scale" --copy="$(IFS=,; echo "${copy_sizes[*]}")" --benchmark_report_aggregates_only=true \
    2>&1 | grep -E 'median|cv|rows|ERROR' || true
fi
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "== growth per x10 (time, peak memory of the process)"
sort -k2,2 -k1,1n "$results" | awk '
  $2 == op && $1 == 10 * size && ms > 0 && peak > 0 {
    printf "%-16s %7d -> %-7d time x%-6.1f peak x%.2f\n", $2, size, $1, $3 / ms, $4 / peak
  }
  { op = $2; size = $1; ms = $3; peak = $4 }'

