#!/usr/bin/env bash
# Installs what is missing, builds the program into build/ and starts it.
# An argument names a document to open (a design, mosaic, portfolio or
# presentation file), as on the program's own command line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build-program.sh" "$root/build"
# Started from the caller's folder, so a relative document path names the
# caller's file.
exec "$root/build/bin/tesselo" "$@"
