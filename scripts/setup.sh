#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Safe to run again; needs root (or sudo) when something is missing.
# With --fuzz it also installs clang and its libFuzzer runtime (fuzz/run.sh).
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache lld
  libncurses-dev libcairo2-dev libjpeg62-turbo-dev libpugixml-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  tmux arj 7zip p7zip-full curl poppler-utils libxml2-utils
)
[ "${1:-}" = "--fuzz" ] && packages+=(clang libclang-rt-dev)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
