#!/usr/bin/env bash
# Remakes the README's screenshots (docs/*.png) from the release build in a 1280x720 window
# under Xvfb: the splash, the main menu, the garage, five levels mid-ride (their demo rides),
# Levels 1, 5 and 12 at each graphics quality, and the three results panels. Each shot starts
# from a fresh progress store.
#   scripts/screenshots.sh [BUILD_DIR] [qualities]   (default build/release; "qualities": only
#                                                     the shots at each quality)
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/release}/stunt-trials"
[[ -x "$game" ]] || { echo "no game at $game: build the release preset first" >&2; exit 1; }
out=docs
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null

# shot NAME [store-command ...] -- game arguments...
shot() {
    local name="$1"
    shift
    local store="$work/$name.db"
    while [[ $# -gt 0 && "$1" != "--" ]]; do
        read -r -a cmd <<<"$1"
        "$game" --store "$store" store "${cmd[@]}" >/dev/null
        shift
    done
    shift
    echo "== $name"
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --store "$store" --res 1280x720 \
        --screenshot "$out/$name.png" "$@" >"$work/$name.log" 2>&1 ||
        { cat "$work/$name.log" >&2; exit 1; }
}

# demo LEVEL NAME [game arguments...]: the level's SHOW ME demo, 12 s into the ride.
demo() {
    local level="$1" name="$2"
    shift 2
    printf '1 click MissionModeButton\n5 click Level%dShowMe\n' "$level" >"$work/demo$level.input"
    for attempt in 1 2 3; do
        shot "$name" -- --scene Mainmenu --input "$work/demo$level.input" --seconds 17 "$@"
        grep -q "Stopped in scene 'Level$level'" "$work/$name.log" && break
        echo "   the demo did not start (attempt $attempt): again"
    done
}

# The same moments at each graphics quality (the settings file chooses it).
qualities() {
    for quality in low medium high; do
        printf '{"graphics": {"quality": "%s"}}\n' "$quality" >"$work/$quality.json"
        for level in 1 5 12; do
            demo "$level" "ride-level$level-$quality" --settings "$work/$quality.json"
        done
    done
}
if [[ "${2:-}" == qualities ]]; then
    qualities
    echo "screenshots in $out/"
    exit 0
fi

printf '5 click GarageButton\n' >"$work/garage.input"
shot splash -- --seconds 1.5
shot menu -- --seconds 9
shot garage -- --seconds 10.5 --input "$work/garage.input"
# Each level as its SHOW ME demo rides it (the level's proof, on exact frames), 12 s into the
# ride: the same moment every time, and never a crash (the rule-based autopilot comes off the
# later levels before then).
# The SHOW ME click waits for the level selection to open; on a loaded machine it may come too
# early, and the shot (still in the menu) is taken again.
for level in 1 3 5 8 12; do
    demo "$level" "ride-level$level"
done
qualities
for ending in LevelComplete Crash TimeUp; do
    earning=0
    [[ "$ending" == LevelComplete ]] && earning=150  # only a finished level pays
    shot "results-$ending" "set-int Level 2" "set-int Earning $earning" "set-int Time 37" \
        "set-int TotalEarning 1200" "set-text GameOver $ending" -- --scene "Game Over" --seconds 2
done
echo "screenshots in $out/"
