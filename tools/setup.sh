#!/usr/bin/env bash
# Sets up a Debian machine for the reader: installs what is missing, builds, and
# prepares the demo install folder; then starts the reader ("run") or runs every test ("test").
set -euo pipefail

mode=${1:-run}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"

packages=(cmake g++ pkgconf qt6-base-dev qt6-pdf-dev qt6-multimedia-dev qt6-svg-dev
          libqt6sql6-sqlite libsqlite3-dev gstreamer1.0-plugins-good fonts-dejavu-core)
# The end-to-end tests run the reader under Xvfb with a window manager, and look
# at its windows as a user would, through xdotool.
[ "$mode" = test ] && packages+=(xvfb xauth openbox xdotool)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

case "$mode" in
  run)
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display is available (neither DISPLAY nor WAYLAND_DISPLAY is set): the reader is built in $build/reader but cannot be shown here." >&2
      exit 2
    fi
    exec "$build/reader/Norvane_Tonquil"
    ;;
  test)
    (cd "$build" && ctest --output-on-failure -j2)
    # The same tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
    # The build's own steps (the demo book tools) run without leak checks.
    sanitize="$here/build-sanitize"
    cmake -S "$here" -B "$sanitize" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTONQUIL_SANITIZE=ON >/dev/null
    ASAN_OPTIONS=detect_leaks=0 cmake --build "$sanitize" -j"$(nproc)"
    cd "$sanitize"
    exec ctest --output-on-failure -j2
    ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 64
    ;;
esac
