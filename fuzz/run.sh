#!/usr/bin/env bash
# Builds the fuzz harnesses with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer over the libraries they read with) and runs
# each for the given number of seconds (default 10). The corpus grows in
# build/fuzz/corpus/<harness>; a finding is written to build/fuzz/findings/
# and makes the script fail.
#     fuzz/run.sh [seconds-per-harness] [harness...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
shift || true

scripts/setup.sh --fuzz
cxx=$(command -v clang++ || command -v clang++-14)

build=$PWD/build/fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CXX=$cxx cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZIDO_TESTS=OFF -DZIDO_BENCH=OFF -DZIDO_FUZZ=ON \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null

harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  for f in fuzz/*_fuzz.cpp; do
    h=$(basename "$f" .cpp)
    harnesses+=("${h%_fuzz}")
  done
fi
targets=()
for h in "${harnesses[@]}"; do targets+=("${h}_fuzz"); done
cmake --build "$build" -j "${JOBS:-3}" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/findings"
failed=()
for h in "${harnesses[@]}"; do
  corpus=$build/corpus/$h
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$h" ] && seeds+=("$PWD/fuzz/seeds/$h")
  echo "== $h (${seconds}s)"
  if ! "$build/fuzz/${h}_fuzz" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/findings/$h-" \
        "$corpus" "${seeds[@]}" >"$build/$h.log" 2>&1; then
    failed+=("$h")
    tail -n 40 "$build/$h.log"
  else
    grep -E '^stat::(number_of_executed_units|new_units_added)' "$build/$h.log" | tr '\n' ' '
    echo
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz/run.sh: findings in ${failed[*]} (see $build/findings)" >&2
  exit 1
fi
