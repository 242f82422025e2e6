#!/usr/bin/env bash
# The quote run of the 13 demo insurers on a busy machine, and the program at
# rest with its tabs open. Needs a build (./scripts/build.sh) and stress-ng.
#
#   RUNS=10 WORKERS=16 scripts/load_run.sh
#
# 1. The benchmark: per run, the quote run once on the quiet machine and once
#    while `stress-ng --cpu $WORKERS` (normal priority, bounded by its own
#    time-out) keeps it busy; premiums written, wall times, and how many
#    insurer rows (premium and vehicle) the loaded run left unlike the quiet
#    one; the program's CPU at rest after each run.
# 2. The whole run in the main window, every premium and vehicle description
#    checked against the demo tariff: once quiet, then $RUNS times under load,
#    with the wall time of each.
# 3. The built program on a virtual display: its CPU with the main window
#    alone and after a run, every tab open and nothing moving.
# 4. The built program on a virtual display, driven as an agent drives it:
#    signed in, the client sent by the sibling program's stand-in, the start
#    date typed, the start button clicked; once quiet, then $RUNS times under
#    load. Each run's insurer grid, as the screen shows it, must be the quiet
#    run's picture to the pixel (every premium and vehicle, in the same
#    order); with the time the grid last changed after the start.
# SECTIONS picks some of them (default "1 2 3 4").
# Only the stress-ng started here is ever stopped here.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
RUNS=${RUNS:-10}
WORKERS=${WORKERS:-16}
SECTIONS=${SECTIONS:-1 2 3 4}
wanted() { [[ " $SECTIONS " == *" $1 "* ]]; }
command -v stress-ng >/dev/null || { echo "stress-ng is missing (apt-get install stress-ng)"; exit 2; }

load_pid=""
stop_load() {
  if [ -n "$load_pid" ]; then
    kill "$load_pid" 2>/dev/null || true
    wait "$load_pid" 2>/dev/null || true
    load_pid=""
  fi
}
trap stop_load EXIT

if wanted 1; then
  echo "== 1. benchmark, $RUNS runs of 13 insurers, quiet and under stress-ng --cpu $WORKERS"
  counts=$(printf '13,%.0s' $(seq "$RUNS"))
  "$BUILD_DIR/velmaro_quote_run_bench" --n "${counts%,}" --catalogue demo/catalogue --portals demo/portals \
    --load "$WORKERS" --markdown
fi

# One whole run in the main window; prints its result and the test's own time.
whole_run() {
  local log
  log=$(mktemp)
  if QT_QPA_PLATFORM=offscreen "$BUILD_DIR/velmaro_browser_tests" \
      --gtest_filter='QuoteRunEndToEnd.DemoCatalogueGivesEveryPremiumCheapestFirstAndRefreshSeesTheChange' \
      >"$log" 2>&1; then
    echo "$1: every premium and vehicle right, $(sed -n 's/.*OK \].* (\([0-9]*\) ms).*/\1/p' "$log") ms"
  else
    echo "$1: FAILED"
    grep -E "Failure|Which is|premium|Expected" "$log" | head -20
  fi
  rm -f "$log"
}

if wanted 2; then
  echo "== 2. the whole run in the main window"
  whole_run "quiet"
  stress-ng --cpu "$WORKERS" --timeout $((RUNS * 180))s --quiet &
  load_pid=$!
  for i in $(seq "$RUNS"); do whole_run "under load, run $i"; done
  stop_load
fi

if wanted 3; then
  echo "== 3. the program at rest on a virtual display"
  "$BUILD_DIR/velmaro_program_idle_bench"
fi

# One run of the built program; its grid picture into $2.
program_run() {
  local line
  line=$("$BUILD_DIR/velmaro_program_idle_bench" --settle 110 --seconds 0 \
    --client-file demo/brisko/klient.txt --shot "$2" 2>&1 | grep "last changed" || true)
  echo "$1: ${line:-no picture}"
}

if wanted 4; then
  echo "== 4. the built program, quote from the sibling program, quiet and under stress-ng --cpu $WORKERS"
  pictures=$(mktemp -d)
  program_run "quiet" "$pictures/quiet.png"
  stress-ng --cpu "$WORKERS" --timeout $((RUNS * 180))s --quiet &
  load_pid=$!
  same=0
  for i in $(seq "$RUNS"); do
    program_run "under load, run $i" "$pictures/run$i.png"
    if cmp -s "$pictures/quiet.png" "$pictures/run$i.png"; then
      same=$((same + 1))
    else
      echo "   run $i: the insurer grid differs from the quiet run's (kept in $pictures)"
    fi
  done
  stop_load
  echo "$same of $RUNS loaded runs show the quiet run's grid exactly"
fi
