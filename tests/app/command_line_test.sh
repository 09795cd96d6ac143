#!/usr/bin/env bash
# The command line as a player or CI uses it: the headless level run on a fresh store, the store
# commands, and clear failures on bad arguments.
set -u
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
store="$dir/progress.db"
failures=0
check() {  # check NAME CONDITION...
    local name="$1"; shift
    if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}

"$game" --headless --scene Level1 --until-scene "Game Over" --store "$store" 2>"$dir/log"
check "headless level run exits 0" test $? -eq 0
dump="$("$game" store dump --store "$store")"
check "nobody rides: TimeUp" grep -qx 'GameOver=TimeUp' <<<"$dump"
check "nobody rides: Earning 0" grep -qx 'Earning=0' <<<"$dump"
check "nobody rides: Time 0" grep -qx 'Time=0' <<<"$dump"

# The autopilot rides the test track to the finish, on a fresh store (it picks the first bike).
rm -f "$store"*
"$game" --headless --scene TestTrack --autopilot --until-scene "Game Over" --store "$store" 2>"$dir/log"
check "autopilot run exits 0" test $? -eq 0
dump="$("$game" store dump --store "$store")"
check "autopilot completes the test track" grep -qx 'GameOver=LevelComplete' <<<"$dump"
check "autopilot earns 150" grep -qx 'Earning=150' <<<"$dump"

# A whole first visit with an input file: splash, garage, level selection, level 1 ridden by the
# autopilot, then the results screen pays out.
visit="$dir/visit.db"
here="$(dirname "$0")"
"$game" --headless --input "$here/first_level.input" --until-scene "Game Over" --autopilot \
    --store "$visit" 2>"$dir/log"
check "input file run exits 0" test $? -eq 0
dump="$("$game" store dump --store "$visit")"
check "first visit: paid 150" grep -qx 'TotalEarning=150' <<<"$dump"
check "first visit: every level open" grep -qx 'UnlockedLevel=15' <<<"$dump"
check "first visit: level 1 completed" grep -qx 'GameOver=LevelComplete' <<<"$dump"

# A bad input file stops before the run, naming the file and the line.
printf '1 key down left\n2 jump\n' >"$dir/bad.input"
"$game" --headless --input "$dir/bad.input" --store "$visit" >"$dir/out" 2>&1
check "bad input file fails" test $? -ne 0
check "bad input file names the line" grep -q "bad.input:2: unknown action 'jump'" "$dir/out"
check "bad input file: no run" bash -c "! grep -q \"Scene 'Splash' loaded\" '$dir/out'"
"$game" --headless --input "$dir/missing.input" --store "$visit" >"$dir/out" 2>&1
check "missing input file fails" test $? -ne 0

"$game" store set-int Vehicle 3 --store "$store"
"$game" store set-text Greeting "hello world" --store "$store"
dump="$("$game" store dump --store "$store")"
check "set-int stored" grep -qx 'Vehicle=3' <<<"$dump"
check "set-text stored" grep -qx 'Greeting=hello world' <<<"$dump"
check "dump is sorted" test "$(sort <<<"$dump")" = "$dump"

# A dump only looks: a file that is not a store fails the dump and stays as it was, alone.
bad="$dir/bad.db"
head -c 8192 /dev/urandom >"$bad"
cp "$bad" "$dir/bad.copy"
"$game" store dump --store "$bad" >"$dir/out" 2>&1
check "dump of a file that is not a store fails" test $? -ne 0
check "dump of a file that is not a store says so" grep -q "not a readable store" "$dir/out"
check "dump leaves the file as it was" cmp -s "$bad" "$dir/bad.copy"
check "dump moves nothing aside" bash -c "! ls '$dir' | grep -q 'bad.db.corrupt'"

"$game" --headless --seconds 1 --store "$store" 2>"$dir/log"
check "seconds stop exits 0" test $? -eq 0
check "starts at the splash" grep -q "Scene 'Splash' loaded" "$dir/log"

for bad in "--seconds -1" "--seconds abc" "--no-such-option" "store set-int Level notanumber" \
           "store set-int Level 99999999999" "store"; do
    # shellcheck disable=SC2086
    "$game" --headless $bad --store "$store" >"$dir/out" 2>&1
    rc=$?
    check "bad arguments '$bad' fail" test $rc -ne 0
    check "bad arguments '$bad' say why" test -s "$dir/out"
done
"$game" --headless --scene NoSuchScene --store "$store" >"$dir/out" 2>&1
check "unknown start scene fails" test $? -ne 0
check "unknown start scene is named" grep -q NoSuchScene "$dir/out"

echo "$failures failed"
[ "$failures" -eq 0 ]
