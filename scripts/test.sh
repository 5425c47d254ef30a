#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
#   scripts/test.sh [--sanitize] [ctest arguments...]
# --sanitize (or KIV_SANITIZE=1) builds in its own folder with AddressSanitizer and UBSan
# and runs the same suite; any report fails the run.
# KIV_JOBS caps the build and test jobs (default: every core).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
sanitize="${KIV_SANITIZE:-0}"
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi
bash "$here/scripts/install.sh"
jobs="${KIV_JOBS:-$(nproc)}"
if [ "$sanitize" = 1 ]; then
  build="${KIV_ASAN_BUILD_DIR:-$here/build-asan}"
  # -O1 keeps the instrumented build and its run short; -g1 is enough for file:line in reports.
  san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_C_FLAGS="$san" -DCMAKE_CXX_FLAGS="$san" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DKIV_BUILD_BENCH=OFF >/dev/null
  export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
else
  build="${KIV_BUILD_DIR:-$here/build}"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
if [ "$sanitize" = 1 ]; then
  # Only what the tests run (their programs and what those depend on): the programs, picture tools and
  # benchmarks the first build made are not built again here. The programs are read from the test files
  # CMake wrote, since ctest names only the programs that exist already (none in a new build folder).
  mapfile -t targets < <(cd "$build" && python3 -c '
import glob, os, re
here = os.path.realpath(".")
for f in glob.glob("**/CTestTestfile.cmake", recursive=True):
    for m in re.finditer(r"^add_test\(\[=\[.*?\]=\]\s+\"([^\"]+)\"", open(f).read(), re.M):
        # Only what this build makes: a test run by an installed tool (python3, a shell) needs no target.
        if os.path.realpath(m.group(1)).startswith(here + os.sep):
            print(os.path.relpath(m.group(1)))' | sort -u)
  if [ ${#targets[@]} -eq 0 ]; then
    echo "no test programs found in $build" >&2
    exit 1
  fi
  ninja -C "$build" -j "$jobs" "${targets[@]}"
else
  ninja -C "$build" -j "$jobs"
fi
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 900 "$@"
