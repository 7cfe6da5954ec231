#!/usr/bin/env bash
# The failed tests of a ctest run are named with their first lines that say
# why; a skipped test is listed apart, first, with its reason, and never as a
# failure; a passed test is not named, whatever it printed, and a folder with
# no run gives nothing.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Testing/Temporary"
cat >"$work/Testing/Temporary/LastTest.log" <<'LOG'
1/5 Testing: Pass.PrintsLinesThatLookLikeErrors
Expected: nothing wrong
Test Passed.
2/5 Testing: Asan.UseAfterFree
==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1
SUMMARY: AddressSanitizer: heap-use-after-free x.cpp:3
Test Failed.
3/5 Testing: Heap.Skipped
[ RUN      ] Heap.Skipped
/src/platform/tests/HeapReuse_test.cpp:41: Skipped
the sanitizers' own heap holds freed memory back

[  SKIPPED ] Heap.Skipped (0 ms)
Test Pass Reason:
Skip regular expression found in output. Regex=[\[  SKIPPED \]]
4/5 Testing: Plain.Crashed
Segmentation fault
Test Failed.
5/5 Testing: Files.SkippedToo
/src/platform/tests/Files_test.cpp:325: Skipped
Expected: no second group
Test Pass Reason:
Skip regular expression found in output. Regex=[\[  SKIPPED \]]
LOG
report=$(bash "$(dirname "$0")/../failed-tests.sh" "$work")
expected="  skipped, not failed:
    Heap.Skipped: the sanitizers' own heap holds freed memory back
    Files.SkippedToo: Expected: no second group
  Asan.UseAfterFree failed
    ==1==ERROR: AddressSanitizer: heap-use-after-free on address 0x1
    SUMMARY: AddressSanitizer: heap-use-after-free x.cpp:3
  Plain.Crashed failed"
if [ "$report" != "$expected" ]; then
  printf 'report:\n%s\nexpected:\n%s\n' "$report" "$expected" >&2
  exit 1
fi
if [ -n "$(bash "$(dirname "$0")/../failed-tests.sh" "$work/none")" ]; then
  echo 'a folder with no run gave a report' >&2
  exit 1
fi
