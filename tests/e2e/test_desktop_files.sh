#!/usr/bin/env bash
# `cmake --install` lays out a desktop program: the program and its launcher
# in bin/, a desktop entry and AppStream metadata that the freedesktop
# validators accept, and the icon in the hicolor theme at every size.
. "$(dirname "$0")/lib.sh" "$@"

root=$E2E_TMP/root
DESTDIR=$root cmake --install "$BUILD" --prefix /usr >install.log 2>&1 || { cat install.log; fail "install failed"; }

id=org.quenlo.ServerBrowser
for f in usr/bin/quenlo usr/bin/quenlo-launcher; do
  [ -x "$root/$f" ] || fail "$f is not installed as a program"
done
entry=$root/usr/share/applications/$id.desktop
meta=$root/usr/share/metainfo/$id.metainfo.xml
[ -f "$entry" ] || fail "no desktop entry"
[ -f "$meta" ] || fail "no AppStream metadata"

desktop-file-validate "$entry" || fail "desktop-file-validate rejects the entry"
appstreamcli validate --no-net "$meta" || fail "appstreamcli rejects the metadata"

grep -qx 'Categories=Network;Chat;Game;' "$entry" || fail "wrong categories"
grep -qx 'Exec=quenlo-launcher' "$entry" || fail "the entry does not start the launcher"
grep -q '<description>' "$meta" || fail "the metadata has no description"
grep -q '<screenshot type="default">' "$meta" || fail "the metadata names no screenshot"

icons=$root/usr/share/icons/hicolor
cmp -s "$icons/scalable/apps/$id.svg" "$SRC/resources/ClientIcon.svg" || fail "the scalable icon is not the program's picture"
for size in 16 22 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # identify prints the real pixel size of the rendered picture.
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "the ${size}x${size} icon has the wrong size"
done
echo "ok"
