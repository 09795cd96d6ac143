#!/usr/bin/env bash
# The peer the frame and launch benchmarks measure beside (scripts/bench-pair.sh,
# scripts/bench-launch.sh): X-Moto from Debian, run in a home of its own under build/bench-peer so
# it never touches a real player's files. Sourced, not run.
#
#   peer_prepare           installs the peer (scripts/bench-packages.txt) and records, once, the
#                          ride its benchmark replays: the tutorial level "tut1" ridden on the
#                          throttle to its finish (about 8 s), kept as the replay "bench-ride"
#   peer_frame             replays that ride with --timedemo --benchmark at 1280x720 and prints
#                          the CPU of all its threads per frame over the replay, in ms
#   peer_launch HOME       launches it into "tut1" with HOME as its home (a fresh one: cold) and
#                          prints "WALL_MS CPU_MS" at its first level frame (its log's "UserInit
#                          ended", which comes just before it), then stops it
# Each runs the peer under Xvfb; xvfb-run may lose a race for a display on a busy machine, so a
# run that could not open one is tried again.

peer_root="$(pwd)/build/bench-peer"
peer_home="$peer_root/home"
peer_bin=/usr/games/xmoto
peer_args=(--nowww --nosound -win -res 1280x720 -p bench)

# peer_env HOME COMMAND...: COMMAND in the peer's home; called in the background (&), it takes
# the place of the subshell, so that $! is the peer itself.
peer_env() {
    exec env HOME="$1" XDG_DATA_HOME="$1/data" XDG_CONFIG_HOME="$1/config" XDG_CACHE_HOME="$1/cache" \
        ALSOFT_DRIVERS=null "${@:2}"
}

# peer_xvfb COMMAND...: under a fresh Xvfb, retried when no display could be opened.
peer_xvfb() {
    local out attempt
    for attempt in 1 2 3 4 5 6; do
        out="$(xvfb-run -a -s "-screen 0 1280x720x24" "$@" 2>&1)" || true
        grep -q -e "Couldn't open X11 display" -e "Xvfb failed" <<<"$out" || break
        sleep 1
    done
    printf '%s\n' "$out"
}

peer_prepare() {
    scripts/install-deps.sh scripts/bench-packages.txt
    local replay="$peer_home/data/xmoto/Replays/bench-ride.rpl"
    [[ -f "$replay" ]] && return 0
    mkdir -p "$peer_home"
    echo "recording the peer's benchmark ride (once)" >&2
    peer_xvfb bash "$0" --peer-record "$peer_home" >/dev/null
    local latest="$peer_home/data/xmoto/Replays/Latest.rpl"
    [[ -f "$latest" ]] || { echo "the peer recorded no ride" >&2; return 1; }
    cp "$latest" "$replay"
}

# Inside Xvfb: the level, the throttle held until past its finish, then out.
peer_record_inside() {
    peer_env "$1" "$peer_bin" "${peer_args[@]}" --level tut1 >/dev/null 2>&1 &
    local pid=$!
    sleep 5
    xdotool keydown Up
    sleep 12
    xdotool keyup Up
    sleep 2
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
}

# The CPU ticks (user + system, every thread) of process PID.
peer_ticks() {
    local line
    { read -r line <"/proc/$1/stat"; } 2>/dev/null || return 1
    set -- ${line#*) }
    echo $((${12} + ${13}))
}

# Inside Xvfb: the replay benchmark, the process's CPU sampled as it runs.
peer_frame_inside() {
    local out="$1/bench.out" samples="$1/bench.samples"
    peer_env "$1" "$peer_bin" "${peer_args[@]}" --timedemo --benchmark --replay bench-ride \
        >"$out" 2>&1 &
    local pid=$! ticks
    : >"$samples"
    while ticks="$(peer_ticks "$pid")"; do
        echo "$(date +%s.%N) $ticks" >>"$samples"
        sleep 0.02
    done
    wait "$pid" 2>/dev/null || true
    # "N frames rendered in T seconds": the CPU of the last T seconds, over N frames.
    local frames secs
    read -r frames secs < <(sed -n 's/.* \([0-9]*\) frames rendered in \([0-9.]*\) seconds.*/\1 \2/p' "$out")
    [[ -n "$frames" ]] || { echo "no benchmark figures from the peer" >&2; return 1; }
    awk -v T="$secs" -v N="$frames" -v hz="$(getconf CLK_TCK)" '
        {t[NR] = $1; c[NR] = $2}
        END {for (i = 1; i <= NR; i++) if (t[i] >= t[NR] - T) {s = i; break}
             printf "%.2f\n", (c[NR] - c[s]) * 1000 / hz / N}' "$samples"
}

peer_frame() {
    peer_xvfb bash "$0" --peer-frame "$peer_home" | tail -1
}

# Inside Xvfb: launched into the level; wall and CPU once its log says the level is up.
peer_launch_inside() {
    local home="$1" log="$1/cache/xmoto/xmoto.log"
    mkdir -p "$home"
    rm -f "$log"
    local start end ticks=0
    start="$(date +%s%N)"
    peer_env "$home" "$peer_bin" "${peer_args[@]}" --level tut1 >/dev/null 2>&1 &
    local pid=$!
    while kill -0 "$pid" 2>/dev/null; do
        if grep -q "UserInit ended" "$log" 2>/dev/null; then
            end="$(date +%s%N)"
            ticks="$(peer_ticks "$pid")"
            break
        fi
        sleep 0.005
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    [[ -n "${end:-}" ]] || { echo "the peer never reached its level" >&2; return 1; }
    echo "$(((end - start) / 1000000)) $((ticks * 1000 / $(getconf CLK_TCK)))"
}

peer_launch() {
    peer_xvfb bash "$0" --peer-launch "$1" | tail -1
}

# When a script that sourced this file is run again under Xvfb for the peer's part.
case "${1:-}" in
    --peer-record) peer_record_inside "$2"; exit ;;
    --peer-frame) peer_frame_inside "$2"; exit ;;
    --peer-launch) peer_launch_inside "$2"; exit ;;
esac
