#!/usr/bin/env bash
# Installs the build and test dependencies that are missing on a Debian machine.
set -euo pipefail
need=()
have() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in g++ cmake ninja-build make clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libncurses-dev pkg-config python3 tmux qt6-base-dev xvfb xauth python3-dbf python3-dbfread; do
  have "$p" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "deps.sh: installing ${need[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
