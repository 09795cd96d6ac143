#!/usr/bin/env bash
# Starts the game: installs missing packages, builds the release game, then runs it. Arguments
# go to the game (see README: the command line).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target stunt-trials
exec "$root/build/release/stunt-trials" "$@"
