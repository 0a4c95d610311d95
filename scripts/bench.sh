#!/usr/bin/env bash
# Builds the benchmarks (Release, build-bench/) and runs them all. Each
# prints one line per figure, "name value unit", every figure of ours
# beside the same work done directly on the layer underneath.
# Not part of the test run: figures are read by people, not asserted.
set -euo pipefail
cd "$(dirname "$0")/.."
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# The build's own output is kept out of the figures, but shown when it fails.
if ! { cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAVRO_BENCH=ON \
       && cmake --build build-bench -j "$(nproc)"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "bench.sh: the benchmarks did not build" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d); export XDG_RUNTIME_DIR; chmod 700 "$XDG_RUNTIME_DIR"
fi
# The order of the README's Performance section; any other benchmark after.
# scale_bench makes its large fixtures once and keeps them in build-bench/scale/.
order=(report_bench printengine_bench readings_bench billing_bench debit_bench invoice_bench scale_bench)
shopt -s nullglob
declare -A seen=()
run() { seen[$1]=1; "build-bench/bench/$1"; }
for b in "${order[@]}"; do
  [ -x "build-bench/bench/$b" ] && run "$b"
done
for f in build-bench/bench/*_bench; do
  b=$(basename "$f")
  [ -n "${seen[$b]:-}" ] || run "$b"
done
