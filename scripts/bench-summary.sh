#!/usr/bin/env bash
# Prints the figures of benchmark runs against their goals, together, and how
# many miss them:
#
#   scripts/bench-summary.sh <program>.log...
#
# Each log is one benchmark program's output, named after the program. A
# figure is a "figure: " line of bench/FigureReporter.h; the console
# reporter's colour codes can stand before it on its line, so figures are
# found wherever they start.
set -euo pipefail
figures=$(mktemp)
trap 'rm -f "$figures"' EXIT
for log in "$@"; do
  program=$(basename "$log" .log)
  sed 's/\x1b\[[0-9;]*m//g' "$log" | { grep -o 'figure: .*' || true; } | sed "s/^figure: /$program: /" >>"$figures"
done
cat "$figures"
echo "$(grep -c ' MISSED$' "$figures" || true) of $(wc -l <"$figures") figures miss their goal"
