#!/usr/bin/env bash
# Checks that every C++ source of the tree, new files not yet added included, is formatted as
# the committed .clang-format says.
# Lists the files that differ and exits 1; `scripts/check-format.sh --fix` formats them.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
      'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' 'bench/*.cpp' 'bench/*.hpp')
else  # an unpacked copy without git
  mapfile -t files < <(find src tests bench -name '*.cpp' -o -name '*.hpp' | sort)
fi
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 2; }
# What would stop clang-format from checking at all fails first, with its own words: a style it
# cannot read, a file that is not there to read.
clang-format --dump-config >/dev/null || exit 2
for f in "${files[@]}"; do
  [ -r "$f" ] || { echo "Cannot read $f"; exit 2; }
done
# Every file checked at once, a few clang-format runs side by side (the machine may be shared:
# at most 8). Each run names a file it would change as "file:line:col: error: code should be
# clang-formatted"; each run's names are picked out of its own output before they are merged,
# so that the runs' messages cannot interleave into lines that match nothing.
pattern='^[^:]+:[0-9]+:[0-9]+: error: code should be clang-formatted'
# shellcheck disable=SC2016
mapfile -t bad < <(printf '%s\0' "${files[@]}" |
  xargs -0 -n 40 -P 8 sh -c \
    'clang-format --dry-run -Werror --ferror-limit=1 "$@" 2>&1 >/dev/null |
       grep -oE "$0" | cut -d: -f1; exit 0' "$pattern" |
  sort -u)
if [ ${#bad[@]} -ne 0 ]; then
  echo "Not formatted as .clang-format says (run scripts/check-format.sh --fix):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "All ${#files[@]} C++ files are formatted."
