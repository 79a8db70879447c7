#!/usr/bin/env bash
# Sets up a Debian machine for the reader: installs what is missing, builds, and
# prepares the demo install folder; then starts the reader ("run"), runs every test
# ("test") or builds the Debian package ("package").
set -euo pipefail

mode=${1:-run}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$here/build"

# The Spanish interface is compiled from its translation source by lrelease
# (qt6-l10n-tools, found by CMake through qt6-tools-dev); Qt's own texts in Spanish
# (message box buttons) come from qt6-translations-l10n.
# lld links the many test programs faster than the default linker.
packages=(cmake g++ lld pkgconf qt6-base-dev qt6-pdf-dev qt6-multimedia-dev qt6-svg-dev
          qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
          libqt6sql6-sqlite libsqlite3-dev libqpdf-dev libmpg123-dev fonts-dejavu-core)
# The flip-book bench, built with everything else, watches the real window from outside:
# input through XTest, timed by the window's damage (XDamage, which asks for XFixes).
packages+=(libx11-dev libxtst-dev libxdamage-dev libxfixes-dev)
# The end-to-end tests run the reader under Xvfb with a window manager, and look
# at its windows as a user would, through xdotool (and xprop, for the window manager).
[ "$mode" = test ] && packages+=(xvfb xauth openbox xdotool x11-utils)
# The package is made by CPack, which finds its dependencies through dpkg-shlibdeps
# (dpkg-dev) and file; the menu entry and metadata are checked by their validators.
# The package test builds and checks it too; only "package" runs lintian.
case "$mode" in
  test) packages+=(dpkg-dev file desktop-file-utils appstream) ;;
  package) packages+=(dpkg-dev file desktop-file-utils appstream lintian) ;;
esac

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
  package)
    cd "$build"
    cpack -G DEB
    version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' CPackConfig.cmake)
    deb="$build/norvane-tonquil_${version}_$(dpkg --print-architecture).deb"
    root=$(mktemp -d)
    trap 'rm -rf "$root"' EXIT
    dpkg-deb -x "$deb" "$root"
    desktop-file-validate "$root"/usr/share/applications/*.desktop
    appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml
    lintian --fail-on error,warning "$deb"
    admin=""
    [ "$(id -u)" -ne 0 ] && admin="sudo "
    echo "Built $deb; install it with: ${admin}apt install $deb"
    ;;
  *)
    echo "usage: $0 [run|test|package]" >&2
    exit 64
    ;;
esac
