#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program,
# but only those that are missing. Uses apt-get as root, sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev libgtk-3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth trayer openbox xfwm4 weston dbus-daemon x11-apps x11-utils xdotool xclip imagemagick
  ngircd inspircd libltdl7
  clang libclang-rt-14-dev
  python3 python3-gi
  desktop-file-utils appstream librsvg2-bin dpkg-dev libglib2.0-bin
  lintian man-db
)

# The Windows cross build (make windows, make test-windows) installs its own
# packages (MinGW-w64, Wine, wxWidgets' source) with tools/windows/install-deps.sh.

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi

# ircd-hybrid, the third real chat server of the tests, conflicts with
# ngircd as a package: it is unpacked from its Debian package into a folder
# of its own instead (tests/irc/start-server.sh runs it from there).
hybrid_root=/opt/quenlo-ircd-hybrid
install_hybrid() {
  local tmp
  tmp=$(mktemp -d)
  (cd "$tmp" && "${sudo[@]}" apt-get download -qq ircd-hybrid) 2>/dev/null ||
    { "${sudo[@]}" apt-get update -qq && (cd "$tmp" && "${sudo[@]}" apt-get download -qq ircd-hybrid); }
  "${sudo[@]}" rm -rf "$hybrid_root"
  "${sudo[@]}" mkdir -p "$hybrid_root" /usr/lib/ircd-hybrid
  "${sudo[@]}" dpkg-deb -x "$tmp"/ircd-hybrid_*.deb "$hybrid_root"
  rm -rf "$tmp"
}
[ -x "$hybrid_root/usr/sbin/ircd-hybrid" ] && [ -d /usr/lib/ircd-hybrid ] || install_hybrid

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

# The Debian packages of the IRC servers start system services; our tests and
# the development network run their own copies on loopback instead.
for svc in ngircd inspircd; do
  "${sudo[@]}" systemctl disable --now "$svc" >/dev/null 2>&1 || true
  "${sudo[@]}" service "$svc" stop >/dev/null 2>&1 || true
done
