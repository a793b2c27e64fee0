#!/usr/bin/env bash
# The workload's table: each row the median of RUNS runs pinned to one core (wall clock),
# and the instructions per frame under callgrind (steady even on a loaded machine).
#   bench/workload_table.sh [CORE] [RUNS]      (after a release build)
set -euo pipefail
cd "$(dirname "$0")/.."
core=${1:-3}
runs=${2:-5}
bin=build/release/bench/bench_workload
rows=("--n 1000" "--n 10000" "--only W1 --n 1000" "--only W1 --n 10000" "--only W2" "--only W3" "--only W4" "--empty")
printf '| run | median µs | p90 µs | p99 µs | mean µs | allocs in 3,000 frames | peak RSS MB | instructions per frame |\n'
printf '|---|---|---|---|---|---|---|---|\n'
for row in "${rows[@]}"; do
  out=$(for _ in $(seq "$runs"); do taskset -c "$core" $bin $row; done)
  med() { echo "$out" | awk -v k="$1" '{for (i = 1; i < NF; ++i) if ($i == k) print $(i + 1)}' | sort -g |
    awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
  ir=$(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=/dev/null $bin $row --frames 300 2>&1 |
    awk '/Collected :/ {print $4}')
  printf '| `%s` | %s | %s | %s | %s | %s | %s | %s |\n' "$row" "$(med median)" "$(med p90)" "$(med p99)" "$(med mean)" \
    "$(med allocations)" "$(med RSS)" "$((ir / 300))"
done
echo
echo "counts of the last run of each row:"
for row in "${rows[@]}"; do echo "$row: $($bin $row --frames 3000 | tail -1)"; done
