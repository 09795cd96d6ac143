#!/usr/bin/env bash
# The command line as a player or CI uses it: the headless level run on a fresh store, the store
# commands, and clear failures on bad arguments.
set -u
game="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
# The game's log file goes here, never into the real home.
export XDG_STATE_HOME="$dir/state"
store="$dir/progress.db"
failures=0
check() {  # check NAME CONDITION...
    local name="$1"; shift
    if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}

# The README's first example, on a fresh store: the level is set up as the level selection would
# (Level, a bike), the run is clean, and the buttons of its results screen work.
"$game" --headless --scene Level1 --until-scene "Game Over" --store "$store" 2>"$dir/log"
check "headless level run exits 0" test $? -eq 0
check "headless level run logs no error" bash -c "! grep -q '\[error\]' '$dir/log'"
dump="$("$game" store dump --store "$store")"
check "nobody rides: TimeUp" grep -qx 'GameOver=TimeUp' <<<"$dump"
check "nobody rides: Earning 0" grep -qx 'Earning=0' <<<"$dump"
check "nobody rides: Time 0" grep -qx 'Time=0' <<<"$dump"
check "--scene Level1 stores the level" grep -qx 'Level=1' <<<"$dump"
check "--scene Level1 chooses the first bike" grep -qx 'Vehicle=1' <<<"$dump"
# Its results screen, opened again on the store that run left: each button leads where it says.
for press in "RestartButton Level1" "RespawnButton Level1" "MenuButton Mainmenu"; do
    read -r button scene <<<"$press"
    printf '0.5 click %s\n' "$button" >"$dir/results.input"
    "$game" --headless --scene "Game Over" --input "$dir/results.input" --seconds 2 \
        --store "$store" 2>"$dir/log"
    check "results $button exits 0" test $? -eq 0
    check "results $button leads to $scene" grep -q "Stopped in scene '$scene'" "$dir/log"
    check "results $button logs no error" bash -c "! grep -q '\[error\]' '$dir/log'"
done
# A stored checkpoint stays, so it can be tried from the command line.
"$game" store set-int CheckPoint 2 --store "$store"
"$game" --headless --scene Level1 --seconds 1 --store "$store" 2>"$dir/log"
check "--scene keeps the stored checkpoint" grep -qx 'CheckPoint=2' <<<"$("$game" store dump --store "$store")"

# The autopilot rides the test track to the finish, on a fresh store (it picks the first bike).
rm -f "$store"*
"$game" --headless --scene TestTrack --autopilot --until-scene "Game Over" --store "$store" 2>"$dir/log"
check "autopilot run exits 0" test $? -eq 0
dump="$("$game" store dump --store "$store")"
check "autopilot completes the test track" grep -qx 'GameOver=LevelComplete' <<<"$dump"
check "autopilot earns 150" grep -qx 'Earning=150' <<<"$dump"

# The course scene from the command line, on a fresh store: set up as the course selection
# would (course 1, a bicycle), ridden by the autopilot; its results lead on to the next course.
rm -f "$store"*
"$game" --headless --scene Gameplay --autopilot --until-scene "Game Over" --store "$store" 2>"$dir/log"
check "course run exits 0" test $? -eq 0
check "course run logs no error" bash -c "! grep -q '\[error\]' '$dir/log'"
dump="$("$game" store dump --store "$store")"
check "--scene Gameplay stores course 1" grep -qx 'Level=1' <<<"$dump"
check "--scene Gameplay chooses a bicycle" grep -qx 'Vehicle=1' <<<"$dump"
check "a course run is marked" grep -qx 'CourseRun=1' <<<"$dump"
check "autopilot completes course 1" grep -qx 'GameOver=LevelComplete' <<<"$dump"
check "a course pays 300" grep -qx 'Earning=300' <<<"$dump"
# The course run's replay plays back headless, on another store, to the state it was recorded
# with (the playback refuses to end anywhere else).
"$game" --headless --replay "$dir/replays/last-1.replay" --store "$dir/watch.db" \
    >"$dir/out" 2>"$dir/log"
check "course replay exits 0" test $? -eq 0
check "course replay rides to its end" grep -q 'Replay of Gameplay played to its end' "$dir/out"
check "course replay logs no error" bash -c "! grep -q '\[error\]' '$dir/log'"
check "the course's best run is kept" test -f "$dir/replays/best-course01.replay"
printf '0.5 click NextButton\n' >"$dir/results.input"
"$game" --headless --scene "Game Over" --input "$dir/results.input" --seconds 3 \
    --store "$store" 2>"$dir/log"
check "course results NEXT leads to Gameplay" grep -q "Stopped in scene 'Gameplay'" "$dir/log"
check "course results NEXT opens course 2" grep -qx 'Level=2' <<<"$("$game" store dump --store "$store")"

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

# What a file holds reaches the terminal as visible text: a crafted file's escapes (here one that
# would turn the terminal red) never reach it raw.
esc=$'\033'
printf '1 %s[31mjump\n' "$esc" >"$dir/escape.input"
"$game" --headless --input "$dir/escape.input" --store "$visit" >"$dir/out" 2>&1
check "bad input file exits 2" test $? -eq 2
check "an action's escape is shown escaped" grep -qF "unknown action '\x1b[31mjump'" "$dir/out"
check "no raw escape from an input file" bash -c "! grep -q \"$esc\" '$dir/out'"
# A replay's header: its magic, format 2, then the game version it names (five bytes).
printf 'STREPLAY\002\000\000\000\005\000\000\000\033[31m' >"$dir/escape.replay"
"$game" --headless --replay "$dir/escape.replay" --store "$visit" >"$dir/out" 2>&1
check "another version's replay exits 2" test $? -eq 2
check "a replay's version is shown escaped" \
    grep -qF 'recorded with Stunt Trials \x1b[31m, and this is' "$dir/out"
check "no raw escape from a replay" bash -c "! grep -q \"$esc\" '$dir/out'"

# level check: 2 when the level cannot be read at all (a folder, no JSON), with the reason.
"$game" level check "$dir" >"$dir/out" 2>&1
check "level check of a folder exits 2" test $? -eq 2
check "level check of a folder says so" grep -q "is a folder" "$dir/out"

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

# The log file: in the XDG state folder, or under the home folder without one.
logfile="$XDG_STATE_HOME/stunt-trials/stunt-trials.log"
check "log file in XDG_STATE_HOME" grep -q "Scene 'Splash' loaded" "$logfile"
env -u XDG_STATE_HOME HOME="$dir/home" "$game" --headless --seconds 0.5 --store "$store" \
    2>"$dir/log"
check "log file under ~/.local/state" \
    grep -q "Scene 'Splash' loaded" "$dir/home/.local/state/stunt-trials/stunt-trials.log"

# A link with a newline in the settings cannot forge a log line: it is logged escaped.
mkdir -p "$dir/data"
cp -r "$STUNT_TRIALS_DATA/." "$dir/data"
cat >"$dir/data/settings.json" <<'JSON'
{"gameTitle": "Stunt Trials",
 "links": {"storePage": "market://details?id=x", "developerPage": "market://search?q=x",
           "socialPage": "https://example.com/\n[00:00:00.000] [error] forged",
           "rating": "market://details?id=x"}}
JSON
printf '5 click FacebookButton\n' >"$dir/social.input"
STUNT_TRIALS_DATA="$dir/data" "$game" --headless --input "$dir/social.input" --seconds 6 \
    --store "$store" 2>"$dir/log"
check "newline in a link is logged escaped" \
    grep -qF 'Opening link https://example.com/\n[00:00:00.000] [error] forged' "$dir/log"
check "newline in a link forges no line" bash -c "! grep -q '^\[00:00:00.000\] \[error\] forged' '$dir/log' '$logfile'"

# Each bad argument: a non-zero exit before the run, and the message that says why. (A time
# limit, so that a run that never stops fails rather than hangs.)
while IFS='|' read -r bad why; do
    # shellcheck disable=SC2086
    timeout 60 "$game" --headless $bad --store "$store" >"$dir/out" 2>&1
    rc=$?
    check "bad arguments '$bad' fail" test $rc -ne 0 -a $rc -ne 124
    check "bad arguments '$bad' say why" grep -q -- "$why" "$dir/out"
done <<EOF
--seconds -1|expected a number of seconds above 0
--seconds abc|expected a number of seconds above 0
--seconds nan|expected a number of seconds above 0
--seconds inf|expected a number of seconds above 0
--no-such-option|--no-such-option
--input /dev/zero --seconds 1|/dev/zero: is a device
--input $dir --seconds 1|$dir: is a folder
store set-int Level notanumber|notanumber
store set-int Level 99999999999|99999999999
store|subcommand
EOF
"$game" --headless --scene NoSuchScene --store "$store" >"$dir/out" 2>&1
check "unknown start scene fails" test $? -ne 0
check "unknown start scene is named" grep -q NoSuchScene "$dir/out"

echo "$failures failed"
[ "$failures" -eq 0 ]
