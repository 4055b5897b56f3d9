#!/usr/bin/env bash
# Installs the Debian packages needed to build, run and test the program,
# but only those that are missing. Uses apt-get as root, sudo otherwise.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev libgtk-3-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth trayer openbox x11-apps x11-utils xdotool xclip imagemagick
  ngircd inspircd
  python3 python3-gi
  desktop-file-utils appstream librsvg2-bin dpkg-dev file dbus
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

# The Debian packages of the IRC servers start system services; our tests and
# the development network run their own copies on loopback instead.
for svc in ngircd inspircd; do
  "${sudo[@]}" systemctl disable --now "$svc" >/dev/null 2>&1 || true
  "${sudo[@]}" service "$svc" stop >/dev/null 2>&1 || true
done
