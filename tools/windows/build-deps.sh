#!/usr/bin/env bash
# Builds static wxMSW (from Debian's own wxwidgets3.2 source package) and
# GoogleTest (from Debian's googletest sources) for the Windows cross build,
# once, into a versioned cache outside the clone:
#   ${XDG_CACHE_HOME:-~/.cache}/quenlo/wxmsw-<version>-<hash of the flags>
#   ${XDG_CACHE_HOME:-~/.cache}/quenlo/googletest-<version>-<hash>
# A build is reused while its stamp matches. Prints two lines,
# "wxmsw=<prefix>" and "gtest=<prefix>", for the caller.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quenlo
jobs=${QUENLO_JOBS:-$(nproc)}
triple=x86_64-w64-mingw32
cxx=$triple-g++-posix
cc=$triple-gcc-posix
mkdir -p "$cache"
# Two builds at once (two clones, or a build and a test run) would each find
# the other's half-made folder unstamped and remove it: one at a time.
exec 9>"$cache/.lock"
flock 9

hash_of() { sha256sum | cut -c1-12; }
toolchain_id=$($cxx --version | head -1)

# --- wxMSW -------------------------------------------------------------------
wx_version=$(apt-cache showsrc wxwidgets3.2 | awk '/^Version:/ {print $2; exit}')
[ -n "$wx_version" ] || { echo "no deb-src entry for wxwidgets3.2 (run tools/windows/install-deps.sh)" >&2; exit 1; }
# Debian's repack drops libpng, libjpeg, libtiff and expat; the program uses
# only core, base, net and aui.
wx_flags=(
  --host=$triple --build=x86_64-linux-gnu --with-msw --disable-shared
  --without-libpng --without-libjpeg --without-libtiff --without-expat
  --with-zlib=sys --with-regex=builtin --without-liblzma --without-libcurl --without-opengl
  --disable-svg --disable-html --disable-richtext --disable-stc --disable-propgrid
  --disable-ribbon --disable-webview --disable-mediactrl --disable-xrc
)
wx_id="$wx_version ${wx_flags[*]} $toolchain_id"
wx_dir=$cache/wxmsw-${wx_version%%+*}-$(printf '%s' "$wx_id" | hash_of)
if [ "$(cat "$wx_dir/stamp" 2>/dev/null)" != "$wx_id" ]; then
  echo "Building wxMSW $wx_version into $wx_dir" >&2
  rm -rf "$wx_dir"
  mkdir -p "$wx_dir/src"
  (
    cd "$wx_dir/src"
    apt-get source -qq wxwidgets3.2 >&2
    src=$(find . -maxdepth 1 -type d -name 'wxwidgets3.2-*' | head -1)
    mkdir -p build && cd build
    CC=$cc CXX=$cxx "../$src/configure" --prefix="$wx_dir/prefix" "${wx_flags[@]}" >configure.log 2>&1 \
      || { tail -40 configure.log >&2; exit 1; }
    make -j"$jobs" >make.log 2>&1 || { tail -40 make.log >&2; exit 1; }
    make install >install.log 2>&1 || { tail -40 install.log >&2; exit 1; }
  )
  rm -rf "$wx_dir/src"
  printf '%s' "$wx_id" >"$wx_dir/stamp"
fi

# --- GoogleTest --------------------------------------------------------------
gt_version=$(dpkg-query -W -f='${Version}' googletest)
gt_id="$gt_version $toolchain_id"
gt_dir=$cache/googletest-${gt_version%%-*}-$(printf '%s' "$gt_id" | hash_of)
if [ "$(cat "$gt_dir/stamp" 2>/dev/null)" != "$gt_id" ]; then
  echo "Building GoogleTest $gt_version into $gt_dir" >&2
  rm -rf "$gt_dir"
  mkdir -p "$gt_dir"
  cmake -S /usr/src/googletest -B "$gt_dir/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gt_dir/prefix" \
    -Dgtest_disable_pthreads=OFF >"$gt_dir/configure.log" 2>&1 \
    || { tail -40 "$gt_dir/configure.log" >&2; exit 1; }
  cmake --build "$gt_dir/build" -j"$jobs" >"$gt_dir/build.log" 2>&1 && cmake --install "$gt_dir/build" >/dev/null \
    || { tail -40 "$gt_dir/build.log" >&2; exit 1; }
  rm -rf "$gt_dir/build"
  printf '%s' "$gt_id" >"$gt_dir/stamp"
fi

echo "wxmsw=$wx_dir/prefix"
echo "gtest=$gt_dir/prefix"
