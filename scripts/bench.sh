#!/usr/bin/env bash
# Builds the optimised benchmarks and runs them all (arguments go to each benchmark program,
# for example --benchmark_filter=Store).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
for b in "$root"/build/release/bench/bench_*; do
  [ -x "$b" ] && "$b" "$@"
done
