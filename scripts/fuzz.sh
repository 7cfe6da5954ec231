#!/usr/bin/env bash
# Builds the fuzz targets with clang into build-fuzz/, writes the target's seed
# corpus into fuzz/corpus-<target>/ and runs it for the given seconds:
#   scripts/fuzz.sh storefile 300
# Any crash, sanitizer report or allocation over 512 MiB stops the run with a
# failure; the input that caused it is saved in build-fuzz/. The address
# sanitizer keeps only 16 MiB of freed memory aside (its default of 256 MiB
# would count against that limit), so the limit measures the program.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 2 ]; then
  echo "usage: scripts/fuzz.sh <target> <seconds>" >&2
  exit 2
fi
target=$1
seconds=$2
bash scripts/install-deps.sh fuzz
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELO_FUZZ=ON -DTESSELO_BENCH=OFF \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
targets=("fuzz_$target")
if [ -f "fuzz/${target}_seeds.cpp" ]; then
  targets+=("seeds_$target")
fi
cmake --build build-fuzz --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target "${targets[@]}"
corpus="fuzz/corpus-$target"
mkdir -p "$corpus"
if [ -x "build-fuzz/bin/seeds_$target" ]; then
  "build-fuzz/bin/seeds_$target" "$corpus"
fi
export ASAN_OPTIONS="quarantine_size_mb=16${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
exec "build-fuzz/bin/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=512 \
  -artifact_prefix=build-fuzz/ -print_final_stats=1 "$corpus"
