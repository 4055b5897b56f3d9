#!/usr/bin/env bash
# Fails when a source file of a core library includes a wx header. The core
# libraries list their sources in files named core-sources.txt.
root=$1
status=0
while IFS= read -r list; do
  dir=$(dirname "$list")
  while IFS= read -r src; do
    [ -z "$src" ] && continue
    for f in "$dir/$src" "$dir/${src%.cpp}.h"; do
      [ -f "$f" ] || continue
      if grep -nE '#\s*include\s*[<"]wx/' "$f"; then echo "wx include in core file $f"; status=1; fi
    done
  done < "$list"
done < <(find "$root/app" "$root/browser" "$root/chat" "$root/chatui" -name core-sources.txt)
exit $status
