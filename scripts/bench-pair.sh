#!/usr/bin/env bash
# A Level 12 ride's frame beside X-Moto's own benchmark frame, measured in the same run on this
# machine's GL at 1280x720 under Xvfb: the CPU time of every thread per frame (the rasteriser's
# too), which a busy machine disturbs far less than the wall clock, in interleaved rounds, with
# the ratio. Ours is bench_render's BM_RideFrame at this machine's own graphics quality (-1) and
# at each quality; the peer replays a ride of its tutorial level (scripts/bench-peer.sh).
#   scripts/bench-pair.sh [ROUNDS] [BUILD_DIR]      default 3 rounds, build/release
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/bench-peer.sh
rounds="${1:-3}"
build="${2:-build/release}"
bench="$build/bench/bench_render"
[[ -x "$bench" ]] || { echo "no $bench: build the release preset first" >&2; exit 1; }
peer_prepare

ours() {  # the quality's all_threads_ms
    peer_xvfb env ALSOFT_DRIVERS=null "$bench" \
        --benchmark_filter="BM_RideFrame/level:12/quality:$1/" |
        sed -n 's/.*all_threads_ms=\([0-9.]*\).*/\1/p' | tail -1
}

declare -A sums
names=(default low medium high)
qualities=(-1 0 1 2)
peer_sum=0
for ((r = 1; r <= rounds; r++)); do
    line="round $r:"
    for i in "${!names[@]}"; do
        ms="$(ours "${qualities[$i]}")"
        sums[${names[$i]}]="$(awk -v a="${sums[${names[$i]}]:-0}" -v b="$ms" 'BEGIN {print a + b}')"
        line+=" ${names[$i]} $ms ms,"
    done
    peer="$(peer_frame)"
    peer_sum="$(awk -v a="$peer_sum" -v b="$peer" 'BEGIN {print a + b}')"
    echo "$line X-Moto $peer ms"
done
echo "CPU per frame, all threads, mean of $rounds rounds (Level 12 at 1280x720 / X-Moto's):"
for name in "${names[@]}"; do
    awk -v a="${sums[$name]}" -v p="$peer_sum" -v n="$rounds" -v q="$name" \
        'BEGIN {printf "  %-8s %6.1f ms / %5.1f ms = %.2f\n", q, a / n, p / n, a / p}'
done
