#!/usr/bin/env bash
# Fails on an include that goes up a layer. The layers, lowest first:
#   platform <- data <- quote <- portal <- matching <- users, scanning, services <- app
# and inside portal:
#   insurers <- slots <- script <- run <- tabs
# A file may include its own layer and any layer below it; the three service
# layers do not include one another. The one interface at the portal's root
# (insurer_tabs.h) belongs to no sub-layer: every sub-layer may read it.
set -u
src=${1:-"$(dirname "$0")/../src"}
rank() {
  case "$1" in
    platform) echo 0 ;; data) echo 1 ;; quote) echo 2 ;; portal) echo 3 ;;
    matching) echo 4 ;; users|scanning|services) echo 5 ;; app) echo 6 ;;
    *) echo -1 ;;
  esac
}
portal_rank() {
  case "$1" in
    insurers) echo 0 ;; slots) echo 1 ;; script) echo 2 ;; run) echo 3 ;; tabs) echo 4 ;;
    *) echo -1 ;;
  esac
}
status=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  own=${rel%%/*}
  own_rank=$(rank "$own")
  [ "$own_rank" -ge 0 ] || continue
  own_sub=""
  if [ "$own" = portal ]; then
    own_sub=$(cut -d/ -f2 <<<"$rel")
  fi
  while IFS= read -r line; do
    target=$(sed -E 's/^#include "([^/"]+)\/.*/\1/' <<<"$line")
    target_rank=$(rank "$target")
    [ "$target_rank" -ge 0 ] || continue
    if [ "$target_rank" -gt "$own_rank" ] || { [ "$target_rank" -eq 5 ] && [ "$own_rank" -eq 5 ] && [ "$target" != "$own" ]; }; then
      echo "$rel: $line goes up from $own to $target"
      status=1
    elif [ "$own" = portal ] && [ "$target" = portal ]; then
      target_sub=$(sed -E 's/^#include "portal\/([^/"]+)\/.*/\1/' <<<"$line")
      own_sub_rank=$(portal_rank "$own_sub")
      target_sub_rank=$(portal_rank "$target_sub")
      if [ "$own_sub_rank" -ge 0 ] && [ "$target_sub_rank" -gt "$own_sub_rank" ]; then
        echo "$rel: $line goes up from portal/$own_sub to portal/$target_sub"
        status=1
      fi
    fi
  done < <(grep -E '^#include "[^/"]+/' "$file")
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
[ $status -eq 0 ] && echo "layer includes: every include goes down or sideways"
exit $status
