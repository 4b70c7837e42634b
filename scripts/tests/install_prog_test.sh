#!/usr/bin/env bash
# The installed program folder of a run (scripts/install_prog.sh): the
# delivered files installed beside the checkout, the user's changes there
# kept at the next install while the files the user left are updated, a
# station's prog.adr moved off the checkout, and the checkout as it was.
#
#   install_prog_test.sh CHECKOUT
set -uo pipefail

checkout=$(cd "$1" && pwd -P)
install=$checkout/scripts/install_prog.sh
tmp=$(mktemp -d "${TMPDIR:-/tmp}/install_prog.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
same() {  # what, expected, actual
  [ "$2" = "$3" ] || fail "$1: expected [$2], got [$3]"
}
sum() { sha256sum <"$1" | cut -d' ' -f1; }

before=$(git -C "$checkout" status --porcelain --ignored -- resources/prog)

# 1. A first install holds every delivered file as delivered.
prog=$tmp/prog
"$install" "$checkout/resources/prog" "$prog" 2>"$tmp/err" || fail "the first install failed"
while IFS= read -r -d '' rel; do
  cmp -s "$checkout/resources/prog/$rel" "$prog/$rel" || fail "installed $rel differs from the delivered one"
done < <(git -C "$checkout/resources/prog" ls-files -z)
same "the first install keeps nothing" "" "$(cat "$tmp/err")"

# 2. The user's work in the installed folder: a town added, a bank list of
# the user's, a list deleted, a file of the user's own.
printf 'town' >>"$prog/2/ZUJ.dta"
printf 'bank' >>"$prog/2/KodyBank.dta"
rm "$prog/2/ZEME.dta"
printf 'own' >"$prog/2/moje.txt"
userZuj=$(sum "$prog/2/ZUJ.dta")
userBanks=$(sum "$prog/2/KodyBank.dta")

# 3. A newer delivery (a copy outside git): the municipalities, the
# countries, the bank codes and a text changed, a file added.
next=$tmp/delivered
cp -r "$checkout/resources/prog" "$next"
for f in 2/ZUJ.dta 2/ZEME.dta 2/KodyBank.dta 2/CI62.TXT; do printf 'new' >>"$next/$f"; done
printf 'added' >"$next/2/NOVY.TXT"
# A kill in the middle of an earlier install left its pieces.
printf 'half' >"$prog/2/CI62.TXT.installing"
printf 'half' >"$prog/.installed.new"

for run in first again; do
  "$install" "$next" "$prog" 2>"$tmp/err" || fail "$run install of the newer delivery failed"
  const_cases=(
    # file | expected checksum | why
    "2/ZUJ.dta|$userZuj|the user's town stays ($run)"
    "2/KodyBank.dta|$userBanks|the user's bank stays ($run)"
    "2/ZEME.dta|$(sum "$next/2/ZEME.dta")|a list the user deleted comes again ($run)"
    "2/CI62.TXT|$(sum "$next/2/CI62.TXT")|a file the user left is updated ($run)"
    "2/NOVY.TXT|$(sum "$next/2/NOVY.TXT")|a new delivered file comes ($run)"
    "2/moje.txt|$(printf own | sha256sum | cut -d' ' -f1)|the user's own file stays ($run)"
  )
  for c in "${const_cases[@]}"; do
    IFS='|' read -r file expected why <<<"$c"
    if [ -f "$prog/$file" ]; then same "$why" "$expected" "$(sum "$prog/$file")"; else fail "$why: $file is missing"; fi
  done
  same "the kept files are named ($run)" \
    "install_prog: kept as changed in $prog (the delivered ones differ):|  2/KodyBank.dta|  2/ZUJ.dta" \
    "$(paste -sd'|' "$tmp/err")"
done
[ ! -e "$prog/.installed.new" ] || fail "the list of a killed install stays behind"

# 4. A station's prog.adr: none, one naming the checkout's resources/prog,
# one naming another folder.
station=$tmp/station
mkdir "$station"
adr_cases=(
  # prog.adr before ("-": none) | prog.adr after
  "-|$prog"
  "$checkout/resources/prog|$prog"
  "$checkout/resources/prog/|$prog"
  "/jinde/prog|/jinde/prog"
)
for c in "${adr_cases[@]}"; do
  IFS='|' read -r was expected <<<"$c"
  rm -f "$station/prog.adr"
  [ "$was" = "-" ] || printf '%s\r\n' "$was" >"$station/prog.adr"
  "$install" --station "$station" "$checkout/resources/prog" "$prog" 2>/dev/null || fail "prog.adr [$was]: failed"
  same "prog.adr [$was]" "$expected"$'\r' "$(cat "$station/prog.adr")"
done

# 5. The checkout is as it was.
same "the checkout's resources/prog" "$before" "$(git -C "$checkout" status --porcelain --ignored -- resources/prog)"

[ "$failures" -eq 0 ] || exit 1
echo "install_prog: all cases held"
