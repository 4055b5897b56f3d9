#!/usr/bin/env bash
# quenlo.exe under Wine started in a folder it cannot write (mounted
# read-only, with Wine's server, in a mount namespace of the test's own):
# it reads the working folder's settings, keeps its layout in the roaming
# application data folder that Windows names for the user, and leaves the
# working folder as it was.
# Usage: e2e_windows_read_only.sh QUENLO_EXE SOURCE_ROOT BUILD_DIR
. "$2/tests/e2e/lib.sh" "$1" "$2" "$3"
[ "$(id -u)" -eq 0 ] || { echo "skipped: a read-only mount needs root"; exit 0; }

mkdir -p "$E2E_TMP/ro"
# A stored user data file with a nickname and no chat server to reach.
python3 - "$E2E_TMP/ro/quenlo_client_userdata" <<'PY'
import struct, sys
text = lambda b: struct.pack("<I", len(b)) + b
open(sys.argv[1], "wb").write(text(b"rouser") + text(b"") + text(b"") + bytes([0, 1, 0, 0, 0])
                              + struct.pack("<i", 1) + bytes([0]) + struct.pack("<i", 0) + bytes([0, 0]))
PY
cp "$E2E_TMP/ro/quenlo_client_userdata" "$E2E_TMP/userdata.before"

cat >"$E2E_TMP/inside.sh" <<'SH'
# Runs in the mount namespace: the folder read-only, a fresh prefix and its
# server, the program, then the end of the session.
set -eu
mount --bind "$E2E_TMP/ro" "$E2E_TMP/ro" && mount -o remount,bind,ro "$E2E_TMP/ro"
export WINEPREFIX=$E2E_TMP/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineboot -i >/dev/null 2>&1
cd "$E2E_TMP/ro"
QUENLO_SERVER_HOST=127.0.9.9 wine "$QUENLO" >"$E2E_TMP/program.log" 2>&1 &
program=$!
for _ in $(seq 600); do
  [ -n "$(xdotool search --onlyvisible --name '^Quenlo Server Browser$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -n "$(xdotool search --onlyvisible --name '^Quenlo Server Browser$' 2>/dev/null)" ] || { echo "no main window"; exit 1; }
options=$(xdotool search --onlyvisible --name '^Options$' 2>/dev/null | head -1)
[ -z "$options" ] || { echo "the working folder's nickname was not read"; exit 1; }
sleep 2
wine wineboot --end-session >/dev/null 2>&1 || true
for _ in $(seq 200); do kill -0 "$program" 2>/dev/null || exit 0; sleep 0.1; done
echo "the end of the session did not end the program"; exit 1
SH
E2E_TMP=$E2E_TMP QUENLO=$QUENLO unshare --mount --propagation private bash "$E2E_TMP/inside.sh" ||
  fail "the read-only run failed"

roaming=$(find "$E2E_TMP/wine/drive_c/users" -maxdepth 4 -type d -path '*/AppData/Roaming' | head -1)
[ -n "$roaming" ] || fail "no roaming application data folder in the prefix"
[ "$(stat -c %s "$roaming/Quenlo/quenlo_client_vars" 2>/dev/null)" = 76 ] ||
  fail "no layout file in $roaming/Quenlo"
cmp -s "$E2E_TMP/userdata.before" "$E2E_TMP/ro/quenlo_client_userdata" || fail "the user data file changed"
[ "$(ls -A "$E2E_TMP/ro")" = quenlo_client_userdata ] || fail "files appeared in the read-only folder"
echo "ok"
