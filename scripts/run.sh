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
# The program folder holds what the program reads beside the data (the code
# lists of \2\, the set lists of the backup, \2\ZIDO.bck ...): build/prog,
# installed from the repository's resources/prog, so that what a user adds
# there never changes the checkout; a file the user changed there is kept
# (scripts/install_prog.sh).
prog=$here/build/prog
"$here/scripts/install_prog.sh" "$here/resources/prog" "$prog"
if [ $# -eq 0 ]; then
  work=$here/build/demo
  if [ -z "$(ls -A "$work" 2>/dev/null)" ]; then
    echo "Making the demo company's year in $work ..."
    "$here/build/release/tools/demodata/demodata" --history "$work" "$prog" "$here/tools/demodata/demo.txt" >/dev/null
  fi
else
  work=$1
fi
# The working folder names its program folder in "prog.adr": build/prog
# unless it names another one; one that names the repository's
# resources/prog (made before the program folder was installed) is moved
# to build/prog.
"$here/scripts/install_prog.sh" --station "$work" "$here/resources/prog" "$prog"
cd "$work"
exec "$here/build/release/app/zido"
