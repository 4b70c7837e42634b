#!/usr/bin/env bash
# Installs the program folder: copies the delivered files of FROM (the
# repository's resources/prog) into TO, the folder a run names in prog.adr,
# so that what a user adds there (a town, a bank) never changes a file of
# the checkout.
#
#   scripts/install_prog.sh FROM TO
#   scripts/install_prog.sh --station DIR FROM TO
#
# A file the user changed since the last install is kept: TO/.installed
# holds the checksum of each file as installed. A delivered file is copied
# when TO lacks it or still holds it as last installed; a file that differs
# from both the delivered one and the one last installed is the user's and
# stays (said once per install). Files that only TO has are left alone.
# Each file is written beside and renamed into place, and the list of
# checksums last: a killed install is run again and does nothing twice.
#
# With --station it installs nothing: the station folder DIR gets a
# prog.adr naming TO when it has none, and one that names FROM (a folder
# made before the program folder was installed) is moved to TO; a prog.adr
# naming any other folder stays as it is.
set -euo pipefail

station=
if [ "${1:-}" = "--station" ] && [ $# -ge 2 ]; then
  station=$2
  shift 2
fi
if [ $# -ne 2 ]; then
  echo "usage: install_prog.sh [--station DIR] FROM TO" >&2
  exit 2
fi
from=$(cd "$1" && pwd -P)
to=$2
mkdir -p "$to"
to=$(cd "$to" && pwd -P)
if [ "$from" = "$to" ]; then
  echo "install_prog: $from is both the delivered and the installed folder" >&2
  exit 2
fi

if [ -n "$station" ]; then
  adr=$station/prog.adr
  named=
  if [ -e "$adr" ]; then
    IFS= read -r named <"$adr" || true
    named=${named%$'\r'}
    [ -n "$named" ] && named=$(realpath -m -- "$named")
    [ "$named" = "$from" ] || exit 0
    echo "install_prog: $adr named $from; it now names $to" >&2
  fi
  printf '%s\r\n' "$to" >"$adr.new"
  mv -f -- "$adr.new" "$adr"
  exit 0
fi

manifest=$to/.installed

# The delivered files, relative to FROM: those of the checkout that git
# does not ignore (what the program makes beside them there is not
# delivered), or every file when FROM is not part of a git checkout.
delivered() {
  if git -C "$from" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$from" ls-files -z --cached --others --exclude-standard
  else
    (cd "$from" && find . -type f -print0 | sed -z 's|^\./||')
  fi
}

# The checksums of the files named (NUL-separated on the input) in a
# folder, into the array named: one run of sha256sum for all of them.
sums_in() {
  local -n into=$2
  local line
  while IFS= read -r line; do
    into["${line#*  }"]=${line%% *}
  done < <(cd "$1" && xargs -0 -r sha256sum --)
}

mapfile -d '' files < <(delivered | sort -z)
declare -A new=() now=() last=()
[ ${#files[@]} -eq 0 ] || sums_in "$from" new < <(printf '%s\0' "${files[@]}")
present=()
for rel in "${files[@]}"; do
  [ -f "$to/$rel" ] && present+=("$rel")
done
[ ${#present[@]} -eq 0 ] || sums_in "$to" now < <(printf '%s\0' "${present[@]}")
# The checksums of the last install.
if [ -f "$manifest" ]; then
  while IFS= read -r line; do
    [ -n "$line" ] && last["${line#* }"]=${line%% *}
  done <"$manifest"
fi

next=$manifest.new
: >"$next"
kept=()
for rel in "${files[@]}"; do
  [ -n "${new[$rel]:-}" ] || continue
  if [ -n "${now[$rel]:-}" ]; then
    if [ "${now[$rel]}" = "${new[$rel]}" ]; then
      printf '%s %s\n' "${new[$rel]}" "$rel" >>"$next"
      continue
    fi
    if [ "${now[$rel]}" != "${last[$rel]:-}" ]; then
      # Changed by the user since the last install (or never installed
      # here): the user's file stays, and stays the user's.
      kept+=("$rel")
      [ -z "${last[$rel]:-}" ] || printf '%s %s\n' "${last[$rel]}" "$rel" >>"$next"
      continue
    fi
  fi
  dst=$to/$rel
  [ -d "${dst%/*}" ] || mkdir -p "${dst%/*}"
  cp -- "$from/$rel" "$dst.installing"
  mv -f -- "$dst.installing" "$dst"
  printf '%s %s\n' "${new[$rel]}" "$rel" >>"$next"
done
mv -f -- "$next" "$manifest"

if [ ${#kept[@]} -gt 0 ]; then
  echo "install_prog: kept as changed in $to (the delivered ones differ):" >&2
  printf '  %s\n' "${kept[@]}" >&2
fi
