#!/usr/bin/env bash
# The Windows build: installs what it needs, builds (or reuses) static wxMSW
# and GoogleTest in the user's cache, cross-builds build-windows/quenlo.exe
# with its tests and packs dist/quenlo-<version>-windows-x86_64.zip (the
# portable copy) and dist/quenlo-setup-<version>.exe (the installer).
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

# The build's version (cmake/windows/WindowsProgram.cmake) names both files.
version=$(cat build-windows/quenlo-version.txt)
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+(\+[0-9]+\.g[0-9a-f]+)?$ ]] || { echo "bad version '$version'" >&2; exit 1; }
numbers=${version%%+*}
count=0
[[ $version =~ \+([0-9]+)\. ]] && count=${BASH_REMATCH[1]}
[ "$count" -le 65535 ] || count=65535

# The package: the program, a short readme and the licences' notices.
name=quenlo-$version-windows-x86_64
rm -rf build-windows/package && mkdir -p "build-windows/package/$name" dist
stage=build-windows/package/$name
cp build-windows/quenlo.exe "$stage/"
x86_64-w64-mingw32-strip "$stage/quenlo.exe"
sed 's/$/\r/' tools/windows/package-readme.txt >"$stage/README.txt"
sed 's/$/\r/' packaging/windows/NOTICES.txt >"$stage/NOTICES.txt"
rm -f dist/quenlo-*windows-x86_64.zip dist/quenlo-setup-*.exe
(cd build-windows/package && zip -q -r "$root/dist/$name.zip" "$name")
echo "dist/$name.zip"

# The installer, from the same files.
cp build-windows/icons/ClientIcon.ico build-windows/package/
size_kb=$(du -sk "$stage" | cut -f1)
makensis -V2 -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DNUMERIC_VERSION=$numbers.$count" "-DSIZE_KB=$size_kb" \
  "-DCOPYRIGHT=$(grep -m1 '^Copyright' LICENSE)" \
  "-DSTAGE=$root/$stage" "-DOUTFILE=$root/dist/quenlo-setup-$version.exe" \
  packaging/windows/quenlo.nsi >build-windows/makensis.log 2>&1 || { cat build-windows/makensis.log >&2; exit 1; }
echo "dist/quenlo-setup-$version.exe"
