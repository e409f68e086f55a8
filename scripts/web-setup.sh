#!/bin/sh
# Prepares the browser build: installs Debian's emscripten and the header-only libraries
# the game compiles against, and unpacks Debian's Bullet source into the web build
# folder (Bullet is compiled to WebAssembly from it; nothing of it is committed).
# Only what is missing is installed; uses sudo when not root.
set -eu
cd "$(dirname "$0")/.."
OUT="${1:-build-web}"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

PACKAGES="cmake ninja-build make python3 python3-fonttools brotli emscripten dpkg-dev
libglm-dev libtomlplusplus-dev libcli11-dev libstb-dev libgtest-dev fonts-dejavu-core"
missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
if [ -n "$missing" ]; then
  echo "web-setup: installing$missing"
  mkdir -p "$OUT"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing >"$OUT/apt.log"
fi

# Bullet's source comes from Debian's main archive: add a deb-src entry for the same
# mirror and release the machine already uses, unless source packages are already known.
if ! apt-cache showsrc bullet 2>/dev/null | grep -q '^Package: bullet'; then
  list=/etc/apt/sources.list.d/tether-web-src.sources
  entry=""
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    # The first "deb" stanza that is not the security archive gives mirror, release, key.
    entry=$(awk '
      BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; uris = ""; suites = ""; key = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/) types = $i
          if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
          if ($i ~ /^Suites:/) { suites = $i; sub(/^Suites:[ \t]*/, "", suites) }
          if ($i ~ /^Signed-By:/) key = $i
        }
        if (types ~ /deb([ \t]|$)/ && uris !~ /security/ && uris != "" && suites != "") {
          split(uris, u, /[ \t]+/); split(suites, s, /[ \t]+/)
          printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\n%s\n", u[1], s[1], key
          exit
        }
      }' "$f")
    [ -n "$entry" ] && break
  done
  if [ -z "$entry" ]; then
    # One-line lists: "deb [options] URI SUITE COMPONENTS...".
    line=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | awk '
      $1 == "deb" {
        i = 2
        if ($i ~ /^\[/) { while (i <= NF && $i !~ /\]$/) i++; i++ }
        if ($i !~ /security/ && $(i + 1) != "") { print $i, $(i + 1); exit }
      }')
    if [ -n "$line" ]; then
      set -- $line
      entry="Types: deb-src
URIs: $1
Suites: $2
Components: main"
    fi
  fi
  if [ -z "$entry" ]; then
    echo "web-setup: no Debian archive found in /etc/apt to take Bullet's source from" >&2
    exit 1
  fi
  echo "web-setup: adding $list"
  printf '%s\n' "$entry" | $SUDO tee "$list" >/dev/null
  $SUDO apt-get update -qq
fi

mkdir -p "$OUT/bullet-src"
if ! ls -d "$OUT"/bullet-src/bullet-*/src/LinearMath >/dev/null 2>&1; then
  echo "web-setup: unpacking Debian's Bullet source into $OUT/bullet-src"
  # apt's download user must be able to write here, or apt warns and downloads as root.
  chmod 777 "$OUT/bullet-src" 2>/dev/null || true
  (cd "$OUT/bullet-src" && apt-get source -qq bullet >/dev/null)
fi
ls -d "$OUT"/bullet-src/bullet-*/src/LinearMath >/dev/null
