#!/bin/sh
# run-fuzzer.sh FUZZER SEEDS WORK SECONDS: a short libFuzzer run for CTest. New inputs go to
# WORK so the committed seeds stay as they are; a crash fails the test and leaves its input.
set -eu
fuzzer=$1 seeds=$2 work=$3 seconds=$4
mkdir -p "$work"
set -- "$work"
[ -d "$seeds" ] && set -- "$@" "$seeds"
exec "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
  -artifact_prefix="$work/" "$@"
