#!/usr/bin/env bash
# Builds and runs the benchmarks (all, or those named: scripts/bench.sh storefile),
# then prints every program's figures against their goals once more, together,
# and fails when a program did. Only the benchmark programs it runs are built,
# at the parallelism CMAKE_BUILD_PARALLEL_LEVEL asks for (else every core).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -eq 0 ]; then
  set -- $(cd bench && ls ./*_bench.cpp | sed 's|^\./||; s/_bench\.cpp$//')
fi
bash scripts/install-deps.sh
source scripts/unity.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${unity[@]}" >/dev/null
cmake --build build --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${@/#/bench_}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A program that fails is named at the end; the others still run and their
# figures are still gathered.
failed=()
logs=()
for name in "$@"; do
  echo "== $name"
  if ! "build/bin/bench_$name" | tee "$work/$name.log"; then
    failed+=("$name")
  fi
  logs+=("$work/$name.log")
done
echo "== figures"
bash scripts/bench-summary.sh "${logs[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
