#!/usr/bin/env bash
# Installs the Debian packages Carom needs, by group:
#   runtime  what the installed game needs to run (a package's Depends)
#   build    compilers, build tools and the -dev packages of the libraries above
#   test     the test suite and benchmarks: GTest, Google Benchmark, Xvfb and the GUI test tools,
#            the desktop-file and AppStream validators, the tools/ scripts' helpers
#   fuzz     clang with libFuzzer (`make fuzz` only; heavy)
# Without arguments: runtime, build and test — everything `make play` and `make test` (and CI,
# which runs `make test`) need on a fresh Debian machine. Idempotent: apt-get is only called when
# something is missing.
set -euo pipefail

RUNTIME=(
  libbullet3.24 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libglew2.2 libgl1 libgl1-mesa-dri
  libsqlite3-0 libfmt9 libstb0 libfontconfig1 fonts-dejavu-core
)
BUILD=(
  build-essential cmake ninja-build pkg-config
  libbullet-dev libsdl2-dev libsdl2-mixer-dev libglew-dev libgl-dev
  libimgui-dev libstb-dev libsqlite3-dev nlohmann-json3-dev libfmt-dev libfontconfig-dev
  libcli11-dev
)
TEST=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick sox python3 clang-format
  desktop-file-utils appstream
)
FUZZ=(clang)

groups=("$@")
[ ${#groups[@]} -eq 0 ] && groups=(runtime build test)
PACKAGES=()
for g in "${groups[@]}"; do
  case "$g" in
    runtime) PACKAGES+=("${RUNTIME[@]}") ;;
    build) PACKAGES+=("${BUILD[@]}") ;;
    test) PACKAGES+=("${TEST[@]}") ;;
    fuzz) PACKAGES+=("${FUZZ[@]}") ;;
    *) echo "install-deps: unknown group \"$g\" (runtime, build, test, fuzz)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
