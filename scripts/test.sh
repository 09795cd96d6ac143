#!/usr/bin/env bash
# The whole test suite: installs missing packages, configures and builds the sanitizer test
# build, then runs every test. Extra arguments go to ctest (for example -R StoreTest).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cd "$root"
cmake --preset test >/dev/null
cmake --build --preset test -j "$(nproc)"
ctest --preset test -j "$(nproc)" "$@"
