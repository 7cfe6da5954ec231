#!/usr/bin/env bash
# The benchmark summary counts every figure: one that follows the console
# reporter's colour reset on its line, one not measured, and the lines that
# are no figures at all.
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '\033[mfigure: first: 1.23x (goal: at most 1.2x) MISSED\n' >"$work/one.log"
printf 'Benchmark  Time  CPU  Iterations\n' >>"$work/one.log"
printf 'figure: second: 0.9x (goal: at most 1.2x) met\n' >>"$work/one.log"
printf '\033[0;32mfigure: third: not measured (goal: at most 3x) MISSED\033[m\n' >"$work/two.log"
printf 'no figure here\n' >"$work/three.log"
summary=$(bash "$(dirname "$0")/../bench-summary.sh" "$work/one.log" "$work/two.log" "$work/three.log")
expected='one: first: 1.23x (goal: at most 1.2x) MISSED
one: second: 0.9x (goal: at most 1.2x) met
two: third: not measured (goal: at most 3x) MISSED
2 of 3 figures miss their goal'
if [ "$summary" != "$expected" ]; then
  printf 'summary:\n%s\nexpected:\n%s\n' "$summary" "$expected" >&2
  exit 1
fi
