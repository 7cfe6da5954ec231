#!/usr/bin/env bash
# The failed tests of a ctest run are named with their first lines that say
# why; a passed test is not named, whatever it printed, and a folder with no
# run gives nothing.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Testing/Temporary"
cat >"$work/Testing/Temporary/LastTest.log" <<'LOG'
1/3 Testing: Pass.PrintsLinesThatLookLikeErrors
Expected: nothing wrong
Test Passed.
2/3 Testing: Asan.UseAfterFree
==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1
SUMMARY: AddressSanitizer: heap-use-after-free x.cpp:3
Test Failed.
3/3 Testing: Plain.Crashed
Segmentation fault
Test Failed.
LOG
report=$(bash "$(dirname "$0")/../failed-tests.sh" "$work")
expected='  Asan.UseAfterFree failed
    ==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1
    SUMMARY: AddressSanitizer: heap-use-after-free x.cpp:3
  Plain.Crashed failed'
if [ "$report" != "$expected" ]; then
  printf 'report:\n%s\nexpected:\n%s\n' "$report" "$expected" >&2
  exit 1
fi
if [ -n "$(bash "$(dirname "$0")/../failed-tests.sh" "$work/none")" ]; then
  echo 'a folder with no run gave a report' >&2
  exit 1
fi
