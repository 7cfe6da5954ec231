#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test (among them
# each fuzz target over its seeds and each benchmark once at its smallest
# size); then builds the program into a fresh build-program/ exactly as
# scripts/run.sh builds it for users, each source compiled alone; then
# builds again with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there too; last, builds the test programs
# whose tests run jobs with ThreadSanitizer into build-tsan/ and runs every
# one of their tests (TESSELO_TSAN_STAGE=0 leaves this stage out). The
# include check (the test include_check) runs on every one of these builds.
# A stage whose tests fail does not stop the later ones: the run ends with
# the failed stages named and fails then.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage's start, with the time gone since the first, for the CI log.
stage() { echo "== $1 (at $((SECONDS / 60))m$((SECONDS % 60))s)"; }
failed=()
reasons=()
# Runs ctest over a build folder. A failure is kept for the end, with the
# tests that failed and the first lines of each that say why
# (scripts/failed-tests.sh): the end of the log is what a CI page shows.
tests() {
  local name=$1 dir=$2
  shift 2
  ctest --test-dir "$dir" "$@" && return
  failed+=("$name")
  reasons+=("$(bash scripts/failed-tests.sh "$dir" || true)")
}
stage "build"
bash scripts/build.sh
stage "tests"
tests "tests" build --output-on-failure --parallel "$(nproc)" --timeout 300

# The other builds are unity builds, which let a source that includes too
# little pass; a user's build compiles each source alone.
stage "build of the program as scripts/run.sh builds it"
rm -rf build-program
bash scripts/build-program.sh "$PWD/build-program"
tests "include check of the program's build" build-program --output-on-failure -R '^include_check$'

source scripts/unity.sh
stage "build with the address and undefined-behaviour sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELO_SANITIZE=ON -DTESSELO_BENCH=OFF "${unity[@]}" >/dev/null
cmake --build build-asan --parallel "$(nproc)"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
stage "tests with the address and undefined-behaviour sanitizers"
# Allocation stacks come from frame pointers, which is quick. The tests that
# let an error escape an event handler leave Qt's event objects behind, and
# the suppressions of those leaks name frames deep inside Qt, which only the
# full unwinder sees: those tests run again with it (a third of the time of
# all tests so).
escaping='^(ErrorGuard|EscapedError|GuardedApplicationTest|MenuCommandErrorsTest|PageEventsTest)\.'
# The sanitizer's own record of where loaded libraries keep their
# thread-local storage cannot be trusted with this glibc: in a process that
# has loaded the image server and Qt's print plugin, the leak checker read a
# bogus range from it and crashed, in some runs and not others. Without that
# record (intercept_tls_get_addr=0) such storage is what glibc made it,
# blocks on the heap reached from each thread's table of them, so what it
# points to is still found.
export ASAN_OPTIONS="intercept_tls_get_addr=0"
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=1" \
  tests "address sanitizer" build-asan --output-on-failure --parallel "$(nproc)" --timeout 600 -E "$escaping"
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=1:fast_unwind_on_malloc=0" \
  tests "address sanitizer, full unwinding" build-asan --output-on-failure --parallel "$(nproc)" --timeout 600 -R "$escaping"

# The tests of every test program that can run jobs on worker threads,
# labelled "jobs" (found by cmake/Tesselo.cmake from what their sources
# include, so the set follows the code), once more under ThreadSanitizer;
# only those programs and what they link are built.
if [[ "${TESSELO_TSAN_STAGE:-1}" != 0 ]]; then
  stage "build of the job tests with the thread sanitizer"
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSELO_TSAN=ON -DTESSELO_BENCH=OFF "${unity[@]}" >/dev/null
  cmake --build build-tsan --parallel "$(nproc)" --target job_tests
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/scripts/tsan-suppressions.txt"
  stage "job tests with the thread sanitizer"
  # The hostile and damaged portfolio files are checked for what they hold
  # (thousands of items, 32-megapixel pictures): their open is the same job
  # as every other portfolio open's, which the other tests run here, and
  # under this sanitizer they alone took a quarter of the stage's time.
  large='^(Files/PortfolioHostileTest|PortfolioFileShortRun)\.'
  # Now and then the sanitizer's runtime cannot map shadow memory for where
  # this machine's kernel placed a mapping ("ThreadSanitizer failed to
  # allocate", a huge negative size): its own failure, not a finding. Tests
  # that ended so, with no report of the sanitizer's among the failures, run
  # once more; anything else fails as it is.
  tsanLog=build-tsan/Testing/Temporary/LastTest.log
  if ! ctest --test-dir build-tsan --output-on-failure --parallel "$(nproc)" --timeout 600 -L jobs -E "$large"; then
    if grep -q 'ThreadSanitizer failed to allocate' "$tsanLog" && ! grep -q 'WARNING: ThreadSanitizer' "$tsanLog"; then
      echo "== the tests the sanitizer's runtime could not map memory for, once more"
      # Named, not by number (--rerun-failed): ctest numbered the tests
      # differently on the next run, and ran another test in its place. A
      # list that names none fails rather than passing with nothing run.
      rerun=$(sed -n 's/^[0-9]*://p' build-tsan/Testing/Temporary/LastTestsFailed.log |
        sed 's/[][\\.*+?()|^$]/\\&/g' | paste -sd '|')
      tests "thread sanitizer" build-tsan --output-on-failure --no-tests=error --timeout 600 -R "^($rerun)\$"
    else
      failed+=("thread sanitizer")
      reasons+=("$(bash scripts/failed-tests.sh build-tsan || true)")
    fi
  fi
  tests "include check of the thread sanitizer's build" build-tsan --output-on-failure -R '^include_check$'
fi
stage "done"
if ((${#failed[@]})); then
  printf '%s\n' "${reasons[@]}"
  printf 'failed: %s\n' "${failed[@]}"
  exit 1
fi
