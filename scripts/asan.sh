#!/usr/bin/env bash
# Builds the unit test programs again with AddressSanitizer and the
# undefined-behaviour sanitizer, into build-asan/ (or $ASAN_BUILD_DIR), and
# runs them: a memory error or undefined behaviour anywhere in a unit test
# run fails it. Each program runs in as many shards side by side as the
# machine has cores.
#
#   ASAN_TARGETS="velmaro_logic_tests velmaro_unit_tests" scripts/asan.sh
#
# ASAN_TARGETS picks the programs (both by default); ASAN=0 skips the run.
# The build keeps no sanitizer flags anywhere else: build/ stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${ASAN:-1}" = 0 ]; then exit 0; fi
ASAN_BUILD_DIR=${ASAN_BUILD_DIR:-build-asan}
ASAN_TARGETS=${ASAN_TARGETS:-velmaro_logic_tests velmaro_unit_tests}
jobs=${ASAN_JOBS:-$(nproc)}

# -O1 and line tables only: the sanitizers' usual setting, and the build
# costs about 1.4 times the plain one instead of 2.5 times with -O2 -g.
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined"
if [ ! -f "$ASAN_BUILD_DIR/build.ninja" ]; then
  cmake -S . -B "$ASAN_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE= \
    -DCMAKE_CXX_FLAGS="-O1 -g1 -fno-omit-frame-pointer $sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
fi
# shellcheck disable=SC2086
cmake --build "$ASAN_BUILD_DIR" -j "$jobs" --target $ASAN_TARGETS

# The sanitizers check what they read through a pipe of their own: where a
# test has used up the process's file descriptors on purpose, that check
# fails and a live object is reported as a bad one. Such a test runs in the
# plain run only.
filter=${ASAN_GTEST_FILTER:--*/CopyDataServerFlood.*/OutOfDescriptors}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
failed=0
for target in $ASAN_TARGETS; do
  start=$(date +%s)
  pids=()
  for shard in $(seq 0 $((jobs - 1))); do
    GTEST_TOTAL_SHARDS=$jobs GTEST_SHARD_INDEX=$shard \
      "$ASAN_BUILD_DIR/$target" --gtest_brief=1 --gtest_filter="$filter" >"$logs/$target.$shard.log" 2>&1 &
    pids+=($!)
  done
  target_failed=0
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      target_failed=1
      echo "asan: $target, shard $i of $jobs FAILED:"
      tail -n 60 "$logs/$target.$i.log"
    fi
  done
  if [ $target_failed = 0 ]; then
    echo "asan: $target passed in $(( $(date +%s) - start )) s"
  fi
  failed=$((failed | target_failed))
done
exit $failed
