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

# One main category: a second one lists the program twice in menus.
grep -qx 'Categories=Network;Chat;' "$entry" || fail "wrong categories"
grep -qx 'Exec=quenlo-launcher' "$entry" || fail "the entry does not start the launcher"
grep -q '<description>' "$meta" || fail "the metadata has no description"
grep -q '<project_license>MIT</project_license>' "$meta" || fail "the metadata does not name the MIT licence"
grep -q '<metadata_license>CC0-1.0</metadata_license>' "$meta" || fail "the metadata's own licence is not CC0-1.0"
# The release is this build's version, dated by its commit.
version=$("$root/usr/bin/quenlo" --version | sed -n '1s/^Quenlo Server Browser //p')
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$meta" || fail "the metadata's release is not $version"
# The addresses are named only when the build sets them.
for var in QUENLO_HOMEPAGE QUENLO_SCREENSHOT_URL; do
  value=$(sed -n "s/^$var:STRING=//p" "$BUILD/CMakeCache.txt")
  case "$var:$value" in
    *URL:) ! grep -q '<screenshot' "$meta" || fail "a screenshot without an address" ;;
    *URL:*) grep -qF "<image>$value</image>" "$meta" || fail "the screenshot is not $value" ;;
    *:) ! grep -q '<url ' "$meta" || fail "a home page without an address" ;;
    *) grep -qF ">$value</url>" "$meta" || fail "the home page is not $value" ;;
  esac
done

# The manual pages and the package's documents.
gzip -t "$root/usr/share/man/man1/quenlo.1.gz" || fail "the manual page is not gzip"
man -l "$root/usr/share/man/man1/quenlo.1.gz" 2>&1 | grep -q "QUENLO_SERVER_HOST" || fail "the manual page does not read"
[ "$(zcat "$root/usr/share/man/man1/quenlo-launcher.1.gz")" = ".so man1/quenlo.1" ] || fail "the launcher's page does not point at the program's"
doc=$root/usr/share/doc/quenlo
grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" || fail "the copyright file is not machine-readable"
grep -qx "License: Expat" "$doc/copyright" || fail "the copyright file does not name the MIT (Expat) licence"
zcat "$doc/changelog.gz" | head -1 | grep -qF "quenlo ($version) " || fail "the changelog is not of $version"

icons=$root/usr/share/icons/hicolor
cmp -s "$icons/scalable/apps/$id.svg" "$SRC/resources/ClientIcon.svg" || fail "the scalable icon is not the program's picture"
for size in 16 22 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$id.png
  [ -f "$png" ] || fail "no ${size}x${size} icon"
  # identify prints the real pixel size of the rendered picture.
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "the ${size}x${size} icon has the wrong size"
done
echo "ok"
