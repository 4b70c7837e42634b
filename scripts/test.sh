#!/usr/bin/env bash
# Builds the program with AddressSanitizer and UndefinedBehaviorSanitizer
# (the tests' own code with AddressSanitizer, cmake/zido.cmake) and runs all
# tests. Benchmarks are built here too, but never run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
started=$SECONDS
cmake -S . -B build/test -G Ninja -DZIDO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build/test -j "$jobs"
built=$SECONDS
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
# The tests' folders go to a memory file system where the machine has one:
# the tests make, sync and remove many small files, and on a disk's file
# system that took a third of their time. TMPDIR set by the caller stays.
# The suite takes some tens of megabytes there; a file system with less
# than a gigabyte free (a container's 64 MB) is left alone.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] &&
   [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 1000000 ]; then
  # A short name: some tests show their folder's path in a field.
  TMPDIR=$(mktemp -d /dev/shm/zXXX)
  trap 'rm -rf "$TMPDIR"' EXIT
  export TMPDIR
fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The tests leave the checkout's delivered files as they were (the program
# folders they write in are copies), ignored files included.
resources() { git status --porcelain --ignored -- resources 2>/dev/null || true; }
before=$(resources)
status=0
ctest --test-dir build/test --output-on-failure -j "$jobs" "$@" || status=$?
if [ "$(resources)" != "$before" ]; then
  echo "test.sh: the tests changed the checkout's resources:"
  diff <(echo "$before") <(resources) || true
  status=1
fi
# The parts of the wall time, for keeping CI's time in view.
echo "test.sh: build $((built - started)) s, tests $((SECONDS - built)) s on $jobs cores"
exit $status
