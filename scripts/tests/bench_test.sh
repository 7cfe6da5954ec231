#!/usr/bin/env bash
# scripts/bench.sh builds only the benchmark programs it runs, at the
# parallelism CMAKE_BUILD_PARALLEL_LEVEL asks for (else every core), and runs
# them. cmake and the package installer are stand-ins here that record what
# they were asked; the built "programs" print one figure each.
set -euo pipefail
scripts=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/root/scripts" "$work/root/bench" "$work/path"
cp "$scripts/bench.sh" "$scripts/bench-summary.sh" "$scripts/unity.sh" "$work/root/scripts/"
printf '#!/usr/bin/env bash\n' >"$work/root/scripts/install-deps.sh"
touch "$work/root/bench/first_bench.cpp" "$work/root/bench/second_bench.cpp" "$work/root/bench/CMakeLists.txt"
cat >"$work/path/cmake" <<'STANDIN'
#!/usr/bin/env bash
echo "$*" >>"$CMAKE_CALLS"
if [ "$1" = "--build" ]; then
  mkdir -p build/bin
  for target in "$@"; do
    case $target in bench_*)
      printf '#!/usr/bin/env bash\necho "figure: %s: 1x (goal: at most 2x) met"\n' "$target" >"build/bin/$target"
      chmod +x "build/bin/$target" ;;
    esac
  done
fi
STANDIN
chmod +x "$work/path/cmake"
export PATH="$work/path:$PATH" CMAKE_CALLS="$work/calls"

check() {
  local what=$1 expected=$2 actual
  actual=$(grep -- '--build' "$CMAKE_CALLS")
  if [ "$actual" != "$expected" ]; then
    printf '%s: cmake was asked\n%s\nexpected\n%s\n' "$what" "$actual" "$expected" >&2
    exit 1
  fi
  rm -f "$CMAKE_CALLS" "$work/root/build/bin/"*
}

out=$(CMAKE_BUILD_PARALLEL_LEVEL=2 bash "$work/root/scripts/bench.sh" second)
check "one program named" "--build build --parallel 2 --target bench_second"
grep -q '^second: bench_second: 1x' <<<"$out" || { echo "the named program's figure is missing" >&2; exit 1; }

unset CMAKE_BUILD_PARALLEL_LEVEL
out=$(bash "$work/root/scripts/bench.sh")
check "every program" "--build build --parallel $(nproc) --target bench_first bench_second"
grep -q '0 of 2 figures miss their goal' <<<"$out" || { echo "not every program ran" >&2; exit 1; }
