#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test; then builds
# again with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/
# and runs every test there too; with TESSELO_TSAN_STAGE=1, last, the tests
# that use worker threads built with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$(nproc)" --timeout 300

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELO_SANITIZE=ON -DTESSELO_BENCH=OFF >/dev/null
cmake --build build-asan --parallel "$(nproc)"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# Allocation stacks come from frame pointers, which is quick. The tests that
# let an error escape an event handler leave Qt's event objects behind, and
# the suppressions of those leaks name frames deep inside Qt, which only the
# full unwinder sees: those tests run again with it (a third of the time of
# all tests so).
escaping='^(ErrorGuard|EscapedError|GuardedApplicationTest|MenuCommandErrorsTest|PageEventsTest)\.'
ASAN_OPTIONS="detect_leaks=1" \
  ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 600 -E "$escaping"
ASAN_OPTIONS="detect_leaks=1:fast_unwind_on_malloc=0" \
  ctest --test-dir build-asan --output-on-failure --parallel "$(nproc)" --timeout 600 -R "$escaping"


# With TESSELO_TSAN_STAGE=1: the tests whose work runs on worker threads (the
# jobs, the effect chain, a mosaic's opening), once more under
# ThreadSanitizer into build-tsan/; only their three test programs are built.
# (Off by default: from a cold compiler cache their build costs CI about four
# minutes more.)
if [[ "${TESSELO_TSAN_STAGE:-0}" == 1 ]]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELO_TSAN=ON -DTESSELO_BENCH=OFF >/dev/null
  cmake --build build-tsan --parallel "$(nproc)" --target core_ui_tests artwork_tests mosaic_model_tests
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-suppressions.txt"
  ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" --timeout 600 \
    -R '^(JobRunnerTest\.|EfxTest\.|MosaicDocumentTest\.AnOpeningCancelled)'
fi
