#!/bin/sh
# Installs the Debian packages that building, running and testing need, when any is missing.
# Runs as root on a fresh machine; otherwise asks for sudo only if something is missing.
set -eu

packages="cmake ninja-build clang libclang-rt-14-dev g++ clang-format pkg-config libncurses-dev
  libgtest-dev libgmock-dev libbenchmark-dev mtools dosfstools zip unzip arc jlha-utils
  nomarch tmux hyperfine libcli11-dev nlohmann-json3-dev"

missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
    missing="$missing $p"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq || true
# shellcheck disable=SC2086
$sudo apt-get install -y -qq --no-install-recommends $missing
