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
lvl|Unknown command 'lvl'
level chek level01.json|Unknown command 'level chek'
pack chek x|Unknown command 'pack chek'
EOF
"$game" level >"$dir/out" 2>&1
check "level alone fails" test $? -eq 2
check "level alone says what it needs" grep -q "needs a subcommand: check or plan" "$dir/out"
"$game" --headless --scene NoSuchScene --store "$store" >"$dir/out" 2>&1
check "unknown start scene fails" test $? -ne 0
check "unknown start scene is named" grep -q NoSuchScene "$dir/out"

# The level tools: a level that breaks is refused with its path and exit 2, and so is the proof
# of another level.
mkdir -p "$dir/levels"
sed 's/{"kind": "tree", "x": 20, "z": 5}/{"kind": "crate", "x": 20, "y": 6}/' \
    "$here/../../data/levels/level01.json" >"$dir/levels/floating.json"
"$game" level check "$dir/levels/floating.json" >"$dir/out" 2>&1
check "level check refuses a floating crate with exit 2" test $? -eq 2
check "level check names the crate's path" grep -q "(/obstacles/0) this crate floats 6.0 m" "$dir/out"
check "level check prints no parser tag" bash -c "! grep -q 'json.exception' '$dir/out'"
"$game" level check "$here/../../data/levels/level02.json" \
    --proof "$here/../../data/proofs/level01.input" >"$dir/out" 2>&1
check "another level's proof is refused with exit 2" test $? -eq 2
check "another level's proof is named" grep -q "is the proof of level01.json, not of level02.json" "$dir/out"

# A course of no slot, from a file anywhere: ridden by the autopilot, paying nothing, its best time
# and best run kept by its content; its results lead back to it and to no next course.
rm -f "$store"*
rm -rf "$dir/replays"
cp "$here/../../data/course/course01.json" "$dir/hills.json"
"$game" --headless --course "$dir/hills.json" --autopilot --until-scene "Game Over" \
    --store "$store" 2>"$dir/log"
check "--course rides to the results" test $? -eq 0
check "--course logs no error" bash -c "! grep -q '\[error\]' '$dir/log'"
dump="$("$game" store dump --store "$store")"
check "--course completes the course" grep -qx 'GameOver=LevelComplete' <<<"$dump"
check "--course pays nothing" grep -qx 'Earning=0' <<<"$dump"
check "--course keeps its best time by content" grep -qE '^FileBestTime[0-9a-f]{16}=[0-9]+$' <<<"$dump"
check "--course keeps no course's best time" bash -c "! grep -q '^CourseBestTime' <<<'$dump'"
check "--course keeps its best run apart" bash -c "ls '$dir'/replays/best-file-*.replay"
"$game" --headless --replay "$dir/replays/last-1.replay" --store "$dir/watch.db" >"$dir/out" 2>&1
check "a course file's replay plays" grep -q 'Replay of FileCourse played to its end' "$dir/out"
printf '0.5 click NextButton\n1 click RestartButton\n' >"$dir/results.input"
"$game" --headless --scene "Game Over" --input "$dir/results.input" --seconds 4 \
    --store "$store" 2>"$dir/log"
check "a course file's results offer no next course" grep -q "no button 'NextButton'" "$dir/log"
check "a course file's results ride it again" grep -q "Stopped in scene 'FileCourse'" "$dir/log"

# A whole pack checked: its pack file, and every level ridden by its proof in the pack's proofs.
mkdir -p "$dir/pack/proofs"
cp "$here/../../data/levels/level01.json" "$dir/pack/"
cp "$here/../../data/proofs/level01.input" "$dir/pack/proofs/"
echo '{"name": "One", "order": ["level01.json"]}' >"$dir/pack/pack.json"
"$game" pack check "$dir/pack" >"$dir/out" 2>&1
check "pack check passes a proven pack" test $? -eq 0
check "pack check counts the proven levels" grep -q "Pack One: 1 of 1 levels proven" "$dir/out"
cp "$dir/levels/floating.json" "$dir/pack/"
echo '{"name": "One", "order": ["level01.json", "floating.json"]}' >"$dir/pack/pack.json"
"$game" pack check "$dir/pack" >"$dir/out" 2>&1
check "pack check refuses a pack with a broken level" test $? -eq 2
check "pack check names the broken level's fault" grep -q "floating.json: (/obstacles/0)" "$dir/out"
echo '{"name": "One", "order": ["gone.json"]}' >"$dir/pack/pack.json"
"$game" pack check "$dir/pack" >"$dir/out" 2>&1
check "pack check refuses a pack file that lists a missing level" test $? -eq 2

# A level of no slot, from a file anywhere: ridden headless to its results, paying nothing and
# opening no level, its best time and best run kept by its content apart from the slot levels'.
rm -f "$store"*
rm -rf "$dir/replays"
sed 's/"Level 1: First Ride"/"Home Meadow"/' "$here/../../data/levels/level01.json" \
    >"$dir/levels/meadow.json"
"$game" --headless --level "$dir/levels/meadow.json" --autopilot --until-scene "Game Over" \
    --store "$store" 2>"$dir/log"
check "--level rides to the results" test $? -eq 0
check "--level logs no error" bash -c "! grep -q '\[error\]' '$dir/log'"
dump="$("$game" store dump --store "$store")"
check "--level completes the level" grep -qx 'GameOver=LevelComplete' <<<"$dump"
check "--level pays nothing" grep -qx 'TotalEarning=0' <<<"$dump"
check "--level opens no level" bash -c "! grep -q '^UnlockedLevel=' <<<'$dump'"
check "--level keeps its best time by content" grep -qE '^FileBestTime[0-9a-f]{16}=[0-9]+$' <<<"$dump"
check "--level keeps no slot's best time" bash -c "! grep -q '^BestTime' <<<'$dump'"
check "--level keeps its best run apart" bash -c "ls '$dir'/replays/best-file-*.replay"
check "--level touches no slot's best run" bash -c "! ls '$dir'/replays/best-level*.replay"
# Its replay plays on a re-titled file, and is refused, saying so, once an obstacle has moved.
sed -i 's/"Home Meadow"/"Meadow Home"/' "$dir/levels/meadow.json"
"$game" --headless --replay "$dir/replays/last-1.replay" --store "$dir/watch.db" >"$dir/out" 2>&1
check "a re-titled level's replay still plays" grep -q 'Replay of FileLevel played to its end' "$dir/out"
sed -i 's/{"kind": "tree", "x": 20, "z": 5}/{"kind": "tree", "x": 21, "z": 5}/' "$dir/levels/meadow.json"
"$game" --headless --replay "$dir/replays/last-1.replay" --store "$dir/watch.db" >"$dir/out" 2>&1
check "a changed level's replay is refused" test $? -eq 2
check "a changed level's replay says the level changed" grep -q "meadow.json has changed since" "$dir/out"
"$game" --headless --level "$dir/levels/floating.json" --seconds 1 --store "$store" >"$dir/out" 2>&1
check "--level of a broken file exits 2" test $? -eq 2
check "--level of a broken file says why" grep -q "(/obstacles/0) this crate floats" "$dir/out"

echo "$failures failed"
[ "$failures" -eq 0 ]
