#!/usr/bin/env bash
# The Windows build: installs what it needs, builds (or reuses) static wxMSW
# and GoogleTest in the user's cache, cross-builds build-windows/quenlo.exe
# with its tests and packs dist/quenlo-windows-x86_64.zip.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

tools/windows/install-deps.sh
prefixes=$(tools/windows/build-deps.sh)
QUENLO_WXMSW_PREFIX=$(sed -n 's/^wxmsw=//p' <<<"$prefixes")
QUENLO_GTEST_PREFIX=$(sed -n 's/^gtest=//p' <<<"$prefixes")
export QUENLO_WXMSW_PREFIX QUENLO_GTEST_PREFIX

# Configure again when the cached libraries moved (another version or flags).
cache=build-windows/CMakeCache.txt
if [ ! -f "$cache" ] || [ ! -f build-windows/build.ninja ] || ! grep -qx "QUENLO_WXMSW_PREFIX:UNINITIALIZED=$QUENLO_WXMSW_PREFIX" "$cache" \
   || ! grep -qx "QUENLO_GTEST_PREFIX:UNINITIALIZED=$QUENLO_GTEST_PREFIX" "$cache"; then
  rm -rf build-windows
  cmake --preset windows
fi
cmake --build --preset windows

# The package: the program and a short readme, nothing else is needed.
stage=build-windows/package/quenlo-windows-x86_64
rm -rf "$stage" && mkdir -p "$stage" dist
cp build-windows/quenlo.exe "$stage/"
x86_64-w64-mingw32-strip "$stage/quenlo.exe"
sed 's/$/\r/' tools/windows/package-readme.txt >"$stage/README.txt"
rm -f dist/quenlo-windows-x86_64.zip
(cd build-windows/package && zip -q -r "$root/dist/quenlo-windows-x86_64.zip" quenlo-windows-x86_64)
echo "dist/quenlo-windows-x86_64.zip"
