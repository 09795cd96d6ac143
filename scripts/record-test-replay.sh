#!/usr/bin/env bash
# Records the replay the test suite keeps (tests/records/data/testtrack.replay) again: the
# autopilot rides the test track on a fresh store, the run's replay is copied into the tree and
# played back once, and the state it ends in is printed for kCommittedReplayState in
# tests/records/replay_ride_test.cpp. Needs a built game: the first argument, or the test build's.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/test/stunt-trials}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export STUNT_TRIALS_DATA="$root/data" XDG_STATE_HOME="$work/state" XDG_CONFIG_HOME="$work/config"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
"$game" --headless --scene TestTrack --autopilot --until-scene "Game Over" --store "$work/p.db" \
    2>"$work/ride.log"
cp "$work/replays/last-1.replay" "$root/tests/records/data/testtrack.replay"
"$game" --headless --replay "$root/tests/records/data/testtrack.replay" --store "$work/play.db" \
    2>"$work/play.log"
