#!/usr/bin/env bash
# The difficulty curve of the fifteen levels: for each, the time its proof (the planner's ride)
# leaves over the time limit, and whether holding only the throttle finishes it.
#   scripts/difficulty.sh [BINARY]     (default: build/release/stunt-trials)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/release/stunt-trials}"
printf '| level | limit | proof rides | left over | throttle alone |\n'
printf '|---|---|---|---|---|\n'
for file in data/levels/level[0-9][0-9].json; do
    proof=$("$bin" level check "$file" | tail -n 1)
    throttle=$("$bin" level check "$file" --throttle | tail -n 1) || true
    name=$(basename "$file" .json)
    # "its proof finishes in 25.78 s (frame 1547): 39.22 s of 65 s left (60 %)"
    ride=$(sed -E 's/.*finishes in ([0-9.]+) s.*/\1/' <<<"$proof")
    limit=$(sed -E 's/.* of ([0-9.]+) s left.*/\1/' <<<"$proof")
    left=$(sed -E 's/.*\(([0-9]+ %)\)$/\1/' <<<"$proof")
    if grep -q "throttle alone finishes" <<<"$throttle"; then
        alone="finishes ($(sed -E 's/.*finishes in ([0-9.]+ s).*/\1/' <<<"$throttle"))"
    else
        alone="no: $(sed -E 's/.*does not finish: //' <<<"$throttle")"
    fi
    printf '| %s | %s s | %s s | %s | %s |\n' "$name" "$limit" "$ride" "$left" "$alone"
done
