#!/usr/bin/env bash
# Names each test that failed in ctest's last run over a build folder, with
# the first lines of its output that say why (a sanitizer's report, a failed
# expectation, an escaped exception, a timeout). The tests that were skipped
# come first, in a list of their own, one line each with the reason they
# gave: a skip is no failure, and the failures stay at the end of the log,
# which is what a CI page shows.
#
#   scripts/failed-tests.sh <build folder>
#
# Prints nothing when the folder has no record of a run.
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
  function report() {
    if (name == "" || passed) return
    if (skipped) skips = skips "    " name (skipWhy == "" ? "" : ": " substr(skipWhy, 1, 100)) "\n"
    else failures = failures sprintf("  %s failed\n%s", name, why)
  }
  / Testing: / { report(); name = $3; passed = 0; skipped = 0; why = ""; shown = 0; skipWhy = ""; reasonNext = 0; next }
  /^Test Passed\./ { passed = 1 }
  # ctest marks a test whose output shows GoogleTest'"'"'s skip so, instead of
  # "Test Passed.".
  /^Skip regular expression found in output/ { skipped = 1 }
  # GoogleTest writes "<file>:<line>: Skipped" and then the reason given.
  reasonNext { if (skipWhy == "") skipWhy = $0; reasonNext = 0 }
  /: Skipped$/ { reasonNext = 1 }
  /ERROR: |SUMMARY: |runtime error|Failure$|Expected|Which is|terminate called|Timeout/ && shown < 6 {
    why = why "    " $0 "\n"; ++shown
  }
  END {
    report()
    if (skips != "") printf "  skipped, not failed:\n%s", skips
    printf "%s", failures
  }' "$log"
