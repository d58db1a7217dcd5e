#!/usr/bin/env bash
# Usage: runs_anywhere.sh BUILD
# Installs a build under two prefixes, moves the second, and runs CoreMovra (on the offscreen
# platform) and movra-bench from where it went: they must find their libraries, plug-ins and sample
# there, and nothing of the build or of the other prefix. The prefixes have spaces in their names.
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
pid=
trap '[ -z "$pid" ] || kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
    echo "$*" >&2
    exit 1
}

for prefix in first "second prefix"; do
    cmake --install "$build" --prefix "$work/$prefix" >/dev/null
done
mv "$work/second prefix" "$work/moved prefix"
top="$work/moved prefix"
folder=$top/lib/coremovra

# The desktop entry is valid, and its program and icon are those installed beside it.
entry=$top/share/applications/coremovra.desktop
[ -s "$entry" ] || fail "The desktop entry is not installed"
desktop-file-validate "$entry" || fail "The desktop entry is not valid"
grep -qx 'Exec=CoreMovra %F' "$entry" || fail "The desktop entry does not start CoreMovra"
[ "$(PATH=$top/bin command -v CoreMovra)" = "$top/bin/CoreMovra" ] ||
    fail "CoreMovra is not in the installed bin/"
grep -qx 'Icon=coremovra' "$entry" || fail "The desktop entry names another icon"
[ -s "$top/share/icons/hicolor/scalable/apps/coremovra.svg" ] || fail "The icon is not installed"

# The installed bench renders the installed sample as the build's renders it.
cd /
"$top/bin/movra-bench" render "$folder/Sample/Crane.tsf" --frames 1-2 --out "$work/installed" >/dev/null
"$build/bin/movra-bench" render "$build/bin/Sample/Crane.tsf" --frames 1-2 --out "$work/built" >/dev/null
cmp "$work/installed/0002.DRS" "$work/built/0002.DRS" || fail "The installed bench renders otherwise"

# The program opens the sample, reading its cels through the installed plug-in.
mkdir -m 700 "$work/runtime"
log=$work/loaded
XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config HOME=$work QT_QPA_PLATFORM=offscreen \
    LD_DEBUG=files LD_DEBUG_OUTPUT=$log "$top/bin/CoreMovra" "$folder/Sample/Crane.tsf" \
    >"$work/output" 2>&1 &
pid=$!
reads() { cat "$log".* 2>/dev/null | grep -c "calling init: $folder/PlugIn/mvDRSL.mpi" || true; }
for ((waited = 0; waited < 600 && $(reads) < 2; ++waited)); do
    kill -0 "$pid" 2>/dev/null || fail "CoreMovra ended: $(cat "$work/output")"
    sleep 0.1
done
[ "$(reads)" -ge 2 ] || fail "CoreMovra read no cel of the sample"
kill -0 "$pid" 2>/dev/null || fail "CoreMovra ended: $(cat "$work/output")"
! grep -h "calling init: \($build\|$work/first\)" "$log".* || fail "CoreMovra loaded the above"
echo "1 passed, 0 failed"
