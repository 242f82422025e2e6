#!/usr/bin/env bash
# Fails on an include that goes up a layer. The layers, lowest first:
#   platform <- data <- quote <- portal <- matching <- users, scanning, services <- app
# A file may include its own layer and any layer below it; the three service
# layers do not include one another.
set -u
src=${1:-"$(dirname "$0")/../src"}
rank() {
  case "$1" in
    platform) echo 0 ;; data) echo 1 ;; quote) echo 2 ;; portal) echo 3 ;;
    matching) echo 4 ;; users|scanning|services) echo 5 ;; app) echo 6 ;;
    *) echo -1 ;;
  esac
}
status=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  own=${rel%%/*}
  own_rank=$(rank "$own")
  [ "$own_rank" -ge 0 ] || continue
  while IFS= read -r line; do
    target=$(sed -E 's/^#include "([^/"]+)\/.*/\1/' <<<"$line")
    target_rank=$(rank "$target")
    [ "$target_rank" -ge 0 ] || continue
    if [ "$target_rank" -gt "$own_rank" ] || { [ "$target_rank" -eq 5 ] && [ "$own_rank" -eq 5 ] && [ "$target" != "$own" ]; }; then
      echo "$rel: $line goes up from $own to $target"
      status=1
    fi
  done < <(grep -E '^#include "[^/"]+/' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
[ $status -eq 0 ] && echo "layer includes: every include goes down or sideways"
exit $status
