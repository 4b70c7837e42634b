#!/usr/bin/env bash
# Builds the program, the lock server, the terminal's stand-in termsim, the
# settings tool jobset and the demo
# maker, and starts the program in the given working folder, or without one
# on the demo company in build/demo: the company after its year, made first
# when the folder is missing or empty (tools/demodata/DemoHistory.h).
# The working folder holds master.job and data.adr.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIDO_TESTS=OFF -DZIDO_BENCH=OFF >/dev/null
cmake --build "$here/build/release" -j "$(nproc)" --target zido lockserver termsim jobset demodata
if [ $# -eq 0 ]; then
  work=$here/build/demo
  if [ -z "$(ls -A "$work" 2>/dev/null)" ]; then
    echo "Making the demo company's year in $work ..."
    "$here/build/release/tools/demodata/demodata" --history "$work" "$here/resources/prog" "$here/tools/demodata/demo.txt" >/dev/null
  fi
else
  work=$1
fi
cd "$work"
# The program folder holds what the program reads beside the data (the set
# lists of the backup, \2\ZIDO.bck ...): the repository's resources/prog,
# unless the working folder names another one in "prog.adr".
[ -e prog.adr ] || printf '%s\r\n' "$here/resources/prog" > prog.adr
exec "$here/build/release/app/zido"
