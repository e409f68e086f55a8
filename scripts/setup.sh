#!/bin/sh
# Installs the Debian packages the build and the tests need, only those missing; packages
# named on the command line are added (the fuzzers' clang, say).
# Runs apt-get update once, and only when something is missing; uses sudo when not root.
set -eu
PACKAGES="cmake ninja-build g++ make pkg-config
libgtest-dev libgmock-dev libbenchmark-dev
libsdl2-dev libgles-dev libegl-dev libstb-dev fonts-dejavu-core
libbullet-dev libopenal-dev libglm-dev libtomlplusplus-dev libcli11-dev
xvfb xauth $*"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
echo "setup: installing$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
