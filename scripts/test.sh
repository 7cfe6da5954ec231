#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then builds
# again with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs every test there too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELO_SANITIZE=ON -DTESSELO_BENCH=OFF >/dev/null
cmake --build build-asan --parallel "$(nproc)"
# (Full stacks at every allocation, so the suppressions can match a leak.)
export ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 600
