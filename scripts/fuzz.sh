#!/usr/bin/env bash
# Builds the fuzz harnesses of tests/fuzz (libFuzzer, address and
# undefined-behaviour sanitizers) and runs each for a short fixed budget:
# FUZZ_SECONDS seconds (default 6; 0 skips the run) from a fixed seed,
# starting from the seed inputs in tests/fuzz/corpus. Without clang it says
# so and succeeds. An input that breaks a harness is kept in
# <build>/fuzz/findings/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
FUZZ_SECONDS=${FUZZ_SECONDS:-6}

if [ "$FUZZ_SECONDS" = 0 ]; then exit 0; fi
if ! command -v clang++ >/dev/null 2>&1 && ! command -v clang++-14 >/dev/null 2>&1; then
  echo "fuzz: clang++ not installed, fuzz run skipped"
  exit 0
fi

cmake --build "$BUILD_DIR" --target velmaro_fuzz

findings="$BUILD_DIR/fuzz/findings"
mkdir -p "$findings"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
for fuzzer in "$BUILD_DIR"/fuzz/*_fuzz; do
  name=$(basename "$fuzzer")
  mkdir -p "$work/$name"
  seeds="tests/fuzz/corpus/${name%_fuzz}"
  [ -d "$seeds" ] || seeds=""
  dict="tests/fuzz/${name%_fuzz}.dict"
  if [ -f "$dict" ]; then dict="-dict=$dict"; else dict=""; fi
  # New inputs go to the scratch folder first; the seeds are only read.
  if "$fuzzer" -seed=1 -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/$name-" $dict \
      "$work/$name" $seeds >"$work/$name.log" 2>&1; then
    echo "fuzz: $name $(grep -o 'Done [0-9]* runs' "$work/$name.log" || true)"
  else
    failed=1
    echo "fuzz: $name FAILED; the input is in $findings/"
    tail -n 40 "$work/$name.log"
  fi
done
exit $failed
