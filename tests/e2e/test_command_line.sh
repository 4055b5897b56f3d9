#!/usr/bin/env bash
# The command line: --version and --help print and end without a display and
# without touching the working folder; an unknown argument is refused with a
# hint instead of starting the window; the toolkit's own options still work.
. "$(dirname "$0")/lib.sh" "$@"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the build"
for arg in --version -V; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$QUENLO" $arg) || fail "$arg failed"
  first=$(sed -n 1p <<<"$out")
  [[ $first =~ ^Quenlo\ Server\ Browser\ ${version//./\\.}(\+[0-9]+\.g[0-9a-f]+)?$ ]] || fail "$arg printed '$first'"
  grep -q "MIT licence" <<<"$out" || fail "$arg does not name the licence"
done
# The full version names a commit of the checkout it was built from, and
# counts the commits up to it (the build may be older than the checkout).
if git -C "$SRC" rev-parse HEAD >/dev/null 2>&1; then
  [[ $first =~ \+([0-9]+)\.g([0-9a-f]+)$ ]] || fail "the version '$first' names no commit"
  count=${BASH_REMATCH[1]} hash=${BASH_REMATCH[2]}
  git -C "$SRC" merge-base --is-ancestor "$hash" HEAD 2>/dev/null || fail "$hash is not a commit of the checkout"
  [ "$(git -C "$SRC" rev-list --count "$hash")" = "$count" ] || fail "$count is not the commit count of $hash"
fi

for arg in --help -h; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 10 "$QUENLO" $arg) || fail "$arg failed"
  for want in "Usage: quenlo" QUENLO_SERVER_HOST quenlo_client_userdata chatlogs/; do
    grep -qF "$want" <<<"$out" || fail "$arg does not mention $want"
  done
done
[ -z "$(ls -A)" ] || fail "--help or --version left files: $(ls -A)"

# With a display an unknown argument is refused all the same, without a window.
set +e
timeout 20 "$QUENLO" --bogus >bogus.out 2>bogus.err
rc=$?
set -e
[ "$rc" -ne 0 ] && [ "$rc" -ne 124 ] || fail "--bogus ended with $rc"
grep -qF "unknown argument '--bogus'" bogus.err || { cat bogus.err; fail "no refusal for --bogus"; }
grep -qF -- "--help" bogus.err || fail "the refusal does not point at --help"
rm -f bogus.out bogus.err
[ -z "$(ls -A)" ] || fail "the refused start left files: $(ls -A)"

# GTK takes its own options before the program looks: the window starts.
printf '\0\0\0\0\0\0\0\0\0\0\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0\0\0\0' > quenlo_client_userdata
export QUENLO_SERVER_HOST=127.0.0.1
"$QUENLO" --display="$DISPLAY" >gtk.log 2>&1 &
p=$!; E2E_PIDS+=("$p")
wait_until 20 has_windows "Quenlo Server Browser" 1 || { cat gtk.log; fail "--display=... did not start the window"; }
kill "$p"; wait "$p" 2>/dev/null || true
echo "ok"
