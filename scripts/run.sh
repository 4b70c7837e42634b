#!/usr/bin/env bash
# Builds the program, the lock server and the settings tool jobset, and
# starts the program in the given working folder (default: the current
# folder). The working folder holds master.job and data.adr.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-$PWD}
"$here/scripts/setup.sh"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZIDO_TESTS=OFF -DZIDO_BENCH=OFF >/dev/null
cmake --build "$here/build/release" -j "$(nproc)" --target zido lockserver jobset
cd "$work"
# The program folder holds what the program reads beside the data (the set
# lists of the backup, \2\ZIDO.bck ...): the repository's resources/prog,
# unless the working folder names another one in "prog.adr".
[ -e prog.adr ] || printf '%s\r\n' "$here/resources/prog" > prog.adr
exec "$here/build/release/app/zido"
