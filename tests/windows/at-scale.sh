#!/usr/bin/env bash
# Runs a Windows test program in a Wine prefix of its own whose display is
# set to LOGPIXELS dots per inch (144 is 150%), and tells the test the scale
# it must see. Usage: at-scale.sh LOGPIXELS PROGRAM [ARGS...]
set -euo pipefail
logpixels=$1; shift
work=$(mktemp -d /tmp/quenlo-scale.XXXXXX)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() { wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"; }
trap cleanup EXIT
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$logpixels" /f >/dev/null 2>&1
wineserver -w
QUENLO_TEST_DPI_SCALE=$(awk -v p="$logpixels" 'BEGIN { printf "%g", p / 96 }') wine "$@"
