#!/usr/bin/env bash
# Launch to the first level frame, beside X-Moto's, in interleaved rounds under Xvfb at
# 1280x720: the wall time from the process's start and the CPU it used by then (every thread),
# warm (a second launch in the same folders: the GL's shader cache and the game's files there)
# and cold (fresh XDG folders: nothing cached). Ours is `stunt-trials --scene Level1`, timed to
# the log's "First frame on screen"; the peer is `xmoto --level tut1`, timed to its log's
# "UserInit ended" (which comes just before its first level frame: its figures are, if
# anything, a little low).
#   scripts/bench-launch.sh [ROUNDS] [BUILD_DIR]      default 3 rounds, build/release
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/bench-peer.sh
rounds="${1:-3}"
build="${2:-build/release}"
[[ "${1:-}" == --ours ]] && build="${3:-build/release}"
game="$(pwd)/$build/stunt-trials"
[[ -x "$game" ]] || { echo "no $game: build the release preset first" >&2; exit 1; }

# Inside Xvfb: the game launched into Level 1 in folder HOME; "WALL_MS CPU_MS" at its first
# frame, then it is stopped.
ours_inside() {
    local home="$1" log="$1/state/stunt-trials/stunt-trials.log"
    mkdir -p "$home"
    rm -f "$log"
    local start end ticks=0
    start="$(date +%s%N)"
    exec_ours "$home" &
    local pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        if grep -q "First frame on screen" "$log" 2>/dev/null; then
            end="$(date +%s%N)"
            ticks="$(peer_ticks "$pid")"
            break
        fi
        sleep 0.005
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    [[ -n "${end:-}" ]] || { echo "the game never showed its level" >&2; return 1; }
    echo "$(((end - start) / 1000000)) $((ticks * 1000 / $(getconf CLK_TCK)))"
}
exec_ours() {
    exec env HOME="$1" XDG_DATA_HOME="$1/data" XDG_CONFIG_HOME="$1/config" \
        XDG_CACHE_HOME="$1/cache" XDG_STATE_HOME="$1/state" ALSOFT_DRIVERS=null \
        "$game" --scene Level1 --seconds 30 >/dev/null 2>&1
}
if [[ "${1:-}" == --ours ]]; then
    ours_inside "$2"
    exit
fi
ours() { peer_xvfb bash "$0" --ours "$1" "$build" | tail -1; }

peer_prepare
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
declare -A wall cpu
for ((r = 1; r <= rounds; r++)); do
    for who in ours peer; do
        home="$work/$who-$r"
        launch=ours
        [[ "$who" == peer ]] && launch=peer_launch
        read -r w c < <($launch "$home")  # cold: a fresh home
        wall[$who-cold]+=" $w"
        cpu[$who-cold]+=" $c"
        read -r w c < <($launch "$home")  # warm: the same home again
        wall[$who-warm]+=" $w"
        cpu[$who-warm]+=" $c"
    done
    echo "round $r: cold ours ${wall[ours-cold]##* } ms (cpu ${cpu[ours-cold]##* }), X-Moto" \
         "${wall[peer-cold]##* } ms (cpu ${cpu[peer-cold]##* }); warm ours" \
         "${wall[ours-warm]##* } ms (cpu ${cpu[ours-warm]##* }), X-Moto" \
         "${wall[peer-warm]##* } ms (cpu ${cpu[peer-warm]##* })"
done
median() { tr ' ' '\n' <<<"$1" | grep . | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
echo "launch to the first level frame, median of $rounds rounds (ours / X-Moto's):"
for kind in warm cold; do
    ow="$(median "${wall[ours-$kind]}")" pw="$(median "${wall[peer-$kind]}")"
    oc="$(median "${cpu[ours-$kind]}")" pc="$(median "${cpu[peer-$kind]}")"
    awk -v k="$kind" -v ow="$ow" -v pw="$pw" -v oc="$oc" -v pc="$pc" 'BEGIN {
        printf "  %s: wall %d / %d ms = %.2f; process CPU %d / %d ms = %.2f\n",
               k, ow, pw, ow / pw, oc, pc, oc / pc}'
done
