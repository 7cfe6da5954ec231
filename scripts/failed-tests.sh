#!/usr/bin/env bash
# Names each test that failed in ctest's last run over a build folder, with
# the first lines of its output that say why (a sanitizer's report, a failed
# expectation, an escaped exception, a timeout):
#
#   scripts/failed-tests.sh <build folder>
#
# Prints nothing when the folder has no record of a run.
set -euo pipefail
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
  function report() { if (name != "" && !passed) printf "  %s failed\n%s", name, why }
  / Testing: / { report(); name = $3; passed = 0; why = ""; shown = 0 }
  /^Test Passed\./ { passed = 1 }
  /ERROR: |SUMMARY: |runtime error|Failure$|Expected|Which is|terminate called|Timeout/ && shown < 6 {
    why = why "    " $0 "\n"; ++shown
  }
  END { report() }' "$log"
