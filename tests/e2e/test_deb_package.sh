#!/usr/bin/env bash
# The Debian package: built with CPack, its dependencies resolvable on this
# Debian, unpacked into a throwaway root; the desktop entry's command starts
# the installed program in the per-user data folder (created on the way) and
# its window appears, while the program started by itself keeps the working
# directory it was given.
. "$(dirname "$0")/lib.sh" "$@"

pkgdir=$E2E_TMP/pkg
cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$pkgdir" >cpack.log 2>&1 || { cat cpack.log; fail "cpack failed"; }
deb=$(ls "$pkgdir"/quenlo_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no package was built"

# The package is the build's full version, so that a newer build replaces it.
version=$("$QUENLO" --version | sed -n '1s/^Quenlo Server Browser //p')
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package is $(dpkg-deb -f "$deb" Version), the program $version"
[ "$(basename "$deb")" = "quenlo_${version}_amd64.deb" ] || fail "the package is named $(basename "$deb")"
[ "$(dpkg-deb -f "$deb" Section)" = "net" ] || fail "the package is in section $(dpkg-deb -f "$deb" Section)"
dpkg --compare-versions "$version" gt 0.1 || fail "$version does not replace 0.1"

# Debian's own checks: no error and no warning.
if command -v lintian >/dev/null; then
  lintian --allow-root --fail-on error,warning "$deb" >lintian.log 2>&1 || { cat lintian.log; fail "lintian complains"; }
else
  fail "lintian is not installed (tools/install-deps.sh)"
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
case "$depends" in *libwxgtk3.2-1*) ;; *) fail "Depends lacks the wx library: $depends" ;; esac
case "$depends" in *libc6*) ;; *) fail "Depends lacks libc6: $depends" ;; esac
# Every dependency is known to this system's package lists.
if [ "$(id -u)" -eq 0 ]; then
  apt-get install -s -qq "$deb" >apt.log 2>&1 || { cat apt.log; fail "apt cannot install the package"; }
fi

root=$E2E_TMP/root
dpkg-deb -x "$deb" "$root"
launcher=$root/usr/bin/quenlo-launcher
exec_cmd=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/org.quenlo.ServerBrowser.desktop")
[ "$exec_cmd" = "quenlo-launcher" ] || fail "the entry runs '$exec_cmd'"

# As from a desktop menu: the home folder as working directory, no XDG_DATA_HOME.
unset XDG_DATA_HOME
data=$HOME/.local/share/quenlo
[ ! -e "$data" ] || fail "the data folder exists before the first start"
(cd "$HOME" && exec env PATH="$root/usr/bin:$PATH" quenlo-launcher) >launcher.log 2>&1 &
pid=$!; E2E_PIDS+=("$pid")
wait_until 30 has_windows "Quenlo Server Browser" 1 || { cat launcher.log; fail "the installed program shows no window"; }
[ -d "$data" ] || fail "the launcher did not create $data"
[ "$(readlink -f "/proc/$pid/cwd")" = "$(readlink -f "$data")" ] || fail "the program does not run in $data"
[ "$(readlink -f "/proc/$pid/exe")" = "$(readlink -f "$root/usr/bin/quenlo")" ] || fail "the launcher did not start the installed program"
kill "$pid"; wait "$pid" 2>/dev/null || true

# XDG_DATA_HOME, when it is absolute, decides; a relative one is ignored.
cases=("$E2E_TMP/xdg:$E2E_TMP/xdg/quenlo" "relative/path:$data")
for c in "${cases[@]}"; do
  XDG_DATA_HOME=${c%%:*} "$launcher" >/dev/null 2>&1 &
  p=$!; E2E_PIDS+=("$p")
  runs_in_want() {
    [ "$(readlink -f "/proc/$p/exe")" = "$(readlink -f "$root/usr/bin/quenlo")" ] &&
      [ "$(readlink -f "/proc/$p/cwd")" = "$(readlink -f "${c#*:}")" ]
  }
  wait_until 30 runs_in_want || fail "XDG_DATA_HOME=${c%%:*}: the program does not run in ${c#*:}"
  kill "$p"; wait "$p" 2>/dev/null || true
done

# Started by itself, the installed program stays where it was started.
mkdir -p "$E2E_TMP/here"
(cd "$E2E_TMP/here" && exec "$root/usr/bin/quenlo") >direct.log 2>&1 &
p=$!; E2E_PIDS+=("$p")
wait_until 30 has_windows "Quenlo Server Browser" 1 || fail "the program started directly shows no window"
[ "$(readlink -f "/proc/$p/cwd")" = "$(readlink -f "$E2E_TMP/here")" ] || fail "the program moved its working directory"
kill "$p"; wait "$p" 2>/dev/null || true
echo "ok"
