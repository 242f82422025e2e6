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
clang=$(command -v clang++ || command -v clang++-14 || true)
if [ -z "$clang" ]; then
  echo "fuzz: clang++ not installed, fuzz run skipped"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# clang alone is not enough: libFuzzer and the sanitizers come with its
# run-time libraries (libclang-rt-*-dev), which may be missing.
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' |
    "$clang" -x c++ -fsanitize=fuzzer,address,undefined - -o "$work/probe" >/dev/null 2>&1; then
  echo "fuzz: clang cannot build libFuzzer programs here, fuzz run skipped"
  exit 0
fi

cmake --build "$BUILD_DIR" --target velmaro_fuzz

findings="$BUILD_DIR/fuzz/findings"
mkdir -p "$findings"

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
