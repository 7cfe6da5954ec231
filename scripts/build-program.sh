#!/usr/bin/env bash
# Builds the program into a folder (build/ unless one is given) as users
# build it: scripts/run.sh builds through this script, and scripts/test.sh
# builds the same way into a fresh folder, so that CI compiles each of the
# program's sources alone, as a user's build does, where the other builds
# of the scripts are unity builds. It builds the program with the image
# server, the converter link and the start-up palette beside it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
folder="${1:-$root/build}"
cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$folder" --parallel "$(nproc)" --target tesselo
