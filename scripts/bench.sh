#!/usr/bin/env bash
# Builds and runs the benchmarks (all, or those named: scripts/bench.sh storefile).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ $# -eq 0 ]; then
  set -- $(cd build/bin && ls bench_* | sed 's/^bench_//')
fi
for name in "$@"; do
  echo "== $name"
  "build/bin/bench_$name"
done
