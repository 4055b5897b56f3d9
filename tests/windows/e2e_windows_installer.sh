#!/usr/bin/env bash
# The Windows installer under Wine, as a player uses it: a silent per-user
# install into %LOCALAPPDATA%\Programs\Quenlo with a Start menu shortcut and
# an entry in the installed programs; the program started as the shortcut
# starts it (its target, in its folder) keeps its files in %APPDATA%\Quenlo;
# an install over it keeps them; the uninstaller removes the program, the
# shortcut and the entry, and keeps them too.
# Usage: e2e_windows_installer.sh INSTALLER SOURCE_ROOT BUILD_DIR
. "$2/tests/e2e/lib.sh" "$1" "$2" "$3"
INSTALLER=$1
[ -f "$INSTALLER" ] || fail "no installer at $INSTALLER (make windows builds it)"
version=$(cat "$BUILD/quenlo-version.txt")
[ "$(basename "$INSTALLER")" = "quenlo-setup-$version.exe" ] || fail "the installer is named $(basename "$INSTALLER")"

export WINEPREFIX=$E2E_TMP/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1 || true; e2e_cleanup' EXIT
wineboot -i >/dev/null 2>&1 || fail "wineboot failed"

win_env() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
LOCALAPPDATA=$(win_env LOCALAPPDATA)
APPDATA=$(win_env APPDATA)
[ -n "$LOCALAPPDATA" ] && [ -n "$APPDATA" ] || fail "no LOCALAPPDATA or APPDATA in the Wine prefix"
unix() { winepath -u "$1" 2>/dev/null; }
PROGRAMS=$(unix "$LOCALAPPDATA\\Programs\\Quenlo")
DATA=$(unix "$APPDATA\\Quenlo")
SHORTCUT=$(unix "$APPDATA\\Microsoft\\Windows\\Start Menu\\Programs\\Quenlo Server Browser.lnk")
KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quenlo'
reg_value() { wine reg query "$KEY" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z]* *//p"; }

install() {
  timeout 120 wine "$INSTALLER" /S >"$E2E_TMP/install.log" 2>&1 || { cat "$E2E_TMP/install.log"; fail "the silent install failed"; }
}
install
for f in quenlo.exe README.txt NOTICES.txt uninstall.exe; do
  [ -f "$PROGRAMS/$f" ] || fail "$f is not in %LOCALAPPDATA%\\Programs\\Quenlo"
done
grep -q "winpthreads" "$PROGRAMS/NOTICES.txt" || fail "NOTICES.txt lacks winpthreads' notice"
# The program file names itself in its version resource (Properties, the
# task manager).
resource=$(strings -el "$PROGRAMS/quenlo.exe")
for pair in "CompanyName=Quenlo" "ProductName=Quenlo Server Browser" "FileVersion=$version" "ProductVersion=$version"; do
  grep -A1 -x "${pair%%=*}" <<<"$resource" | tail -1 | grep -qxF "${pair#*=}" || fail "the version resource lacks ${pair%%=*} ${pair#*=}"
done
[ -d "$DATA" ] || fail "the installer did not create %APPDATA%\\Quenlo"
[ -f "$SHORTCUT" ] || fail "no Start menu shortcut"
[ "$(reg_value DisplayName)" = "Quenlo Server Browser" ] || fail "installed programs: name '$(reg_value DisplayName)'"
[ "$(reg_value DisplayVersion)" = "$version" ] || fail "installed programs: version '$(reg_value DisplayVersion)'"
[ "$(reg_value Publisher)" = "Quenlo" ] || fail "installed programs: publisher '$(reg_value Publisher)'"
case "$(reg_value DisplayIcon)" in *'\quenlo.exe,0') ;; *) fail "installed programs: icon '$(reg_value DisplayIcon)'" ;; esac
case "$(reg_value UninstallString)" in *'\uninstall.exe"') ;; *) fail "no uninstall command" ;; esac

# The shortcut's target is the installed program, its folder the data folder.
{ read -r target; read -r folder; } < <(python3 "$SRC/tests/windows/lnk_fields.py" "$SHORTCUT" | tr -d '\r')
[ "$(unix "$target")" = "$PROGRAMS/quenlo.exe" ] || fail "the shortcut starts '$target'"
[ "$(unix "$folder")" = "$DATA" ] || fail "the shortcut starts in '$folder'"
# The installed program says which it is.
out=$(timeout 60 wine "$target" --version 2>/dev/null | tr -d '\r' | sed -n 1p)
[ "$out" = "Quenlo Server Browser $version" ] || fail "the installed program says '$out'"

# Started as the shortcut starts it: the first start's Options dialog, whose
# Save writes the user data file into the data folder.
(cd "$DATA" && QUENLO_SERVER_HOST=127.0.0.1 exec wine "$target" >"$E2E_TMP/program.log" 2>&1) &
PROGRAM=$!
E2E_PIDS+=("$PROGRAM")
window_of() { xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null | sed -n 1p; }
has_window() { [ -n "$(window_of "$1")" ]; }
wait_until 90 has_window "Options" || { screenshot "$E2E_TMP/no-options.png"; fail "no Options dialog at the first start"; }
DIALOG=$(window_of "Options")
saved() { [ -s "$DATA/quenlo_client_userdata" ]; }
save_nickname() {
  xdotool windowactivate --sync "$DIALOG" >/dev/null 2>&1 || true
  # The nickname field has the focus; Save is the button left of Cancel.
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 30 "quen"
  eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
  xdotool mousemove --window "$DIALOG" $((WIDTH - 140)) $((HEIGHT - 22)) click 1
  wait_until 10 saved
}
wait_until 60 save_nickname || { screenshot "$E2E_TMP/options.png"; fail "Save wrote no user data file in %APPDATA%\\Quenlo"; }
[ ! -e "$PROGRAMS/quenlo_client_userdata" ] || fail "the user data file went to the program's folder"
wineserver -k >/dev/null 2>&1 || true
wait "$PROGRAM" 2>/dev/null || true
mkdir -p "$DATA/chatlogs" && echo "a line" >"$DATA/chatlogs/#vandor.txt"
cp "$DATA/quenlo_client_userdata" "$E2E_TMP/userdata.before"

# An install over the installed one keeps the player's files.
install
cmp -s "$DATA/quenlo_client_userdata" "$E2E_TMP/userdata.before" || fail "the second install changed the settings"
[ -f "$DATA/chatlogs/#vandor.txt" ] || fail "the second install lost the chat logs"

# The uninstaller copies itself away and ends at once: wait for its work.
timeout 120 wine "$PROGRAMS/uninstall.exe" /S >"$E2E_TMP/uninstall.log" 2>&1 || { cat "$E2E_TMP/uninstall.log"; fail "the uninstaller failed"; }
gone() { [ ! -e "$PROGRAMS" ] && [ ! -e "$SHORTCUT" ]; }
wait_until 60 gone || fail "the uninstaller left $(ls "$PROGRAMS" "$SHORTCUT" 2>&1 | tr '\n' ' ')"
! wine reg query "$KEY" >/dev/null 2>&1 || fail "the installed programs still list the program"
cmp -s "$DATA/quenlo_client_userdata" "$E2E_TMP/userdata.before" || fail "the uninstaller removed the settings"
[ -f "$DATA/chatlogs/#vandor.txt" ] || fail "the uninstaller removed the chat logs"
echo "ok"
