#!/usr/bin/env bash
# scripts/install-deps.sh as a fresh machine runs it, with stand-ins for id, dpkg-query, sudo and
# apt-get: every package is missing, the user is not root, and sudo resets the environment as the
# real one does. apt-get must still see DEBIAN_FRONTEND=noninteractive, or it stops to ask.
set -u
root="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
failures=0
check() {  # check NAME CONDITION...
    local name="$1"; shift
    if "$@"; then echo "ok: $name"; else echo "FAILED: $name"; failures=$((failures + 1)); fi
}

mkdir "$dir/bin"
cat >"$dir/bin/id" <<'SH'
#!/bin/sh
echo 1000
SH
cat >"$dir/bin/dpkg-query" <<'SH'
#!/bin/sh
exit 1
SH
cat >"$dir/bin/sudo" <<'SH'
#!/bin/sh
exec env -i PATH="$PATH" LOG="$LOG" "$@"
SH
cat >"$dir/bin/apt-get" <<'SH'
#!/bin/sh
echo "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >>"$LOG"
SH
chmod +x "$dir/bin/"*

PATH="$dir/bin:$PATH" LOG="$dir/apt.log" bash "$root/scripts/install-deps.sh" >"$dir/out" 2>&1
check "install-deps exits 0" test $? -eq 0
check "apt-get update ran" grep -q " update" "$dir/apt.log"
install="$(grep " install " "$dir/apt.log")"
check "apt-get install ran" test -n "$install"
check "apt-get install is non-interactive" grep -q '^DEBIAN_FRONTEND=noninteractive ' <<<"$install"
check "the font package is installed" grep -qw 'fonts-dejavu-core' <<<"$install"
check "the peers the benchmarks compare with are not" bash -c "! grep -qw xmoto <<<'$install'"

: >"$dir/apt.log"
PATH="$dir/bin:$PATH" LOG="$dir/apt.log" bash "$root/scripts/install-deps.sh" \
    "$root/scripts/bench-packages.txt" >"$dir/out" 2>&1
check "install-deps of the bench list exits 0" test $? -eq 0
bench="$(grep " install " "$dir/apt.log")"
check "the bench list installs the peer" grep -qw 'xmoto' <<<"$bench"
check "and only its own list" bash -c "! grep -qw 'libsdl2-dev' <<<'$bench'"

echo "$failures failed"
[ "$failures" -eq 0 ]
