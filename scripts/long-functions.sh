#!/usr/bin/env bash
# Lists the functions of src/ whose bodies run over a line limit (80 by default), longest first,
# as "lines  file:line  function". clang-tidy's readability-function-size counts the lines of
# each body; the compile commands come from a configured build (the test preset's by default).
# Usage: scripts/long-functions.sh [limit] [build folder]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
limit="${1:-80}"
build="${2:-$root/build/test}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "No $build/compile_commands.json: configure first (cmake --preset test)" >&2
  exit 2
fi
cd "$root"
config="{Checks: '-*,readability-function-size', CheckOptions: [{key: readability-function-size.LineThreshold, value: $limit}]}"
# clang-tidy exits non-zero where clang cannot compile a construct GCC takes (it says which on
# stderr below); the rest of such a file is still measured.
git ls-files -- 'src/*.cpp' |
  { xargs -P "${JOBS:-8}" -n 4 clang-tidy --quiet -p "$build" --config="$config" 2>/dev/null ||
      true; } |
  awk -v root="$root/" '
    /warning: function .* exceeds recommended size/ {
      split($0, at, ":"); file = at[1]; sub(root, "", file); line = at[2]
      match($0, /function \047[^\047]*\047/); name = substr($0, RSTART + 10, RLENGTH - 11)
    }
    /\[clang-diagnostic-error\]/ {
      where = $1; sub(root, "", where)
      print "clang could not compile " where " (the rest of the file is measured)" > "/dev/stderr"
    }
    /note: [0-9]+ lines including whitespace and comments/ {
      match($0, /[0-9]+ lines/); n = substr($0, RSTART, RLENGTH - 6)
      if (name != "") printf "%5d  %s:%s  %s\n", n, file, line, name
      name = ""
    }' |
  sort -rn -k1,1 | uniq
