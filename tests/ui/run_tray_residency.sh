#!/usr/bin/env bash
# Runs the tray residency cases of ui_tests on a virtual X display with a tray host.
# When Xvfb or trayer is missing, or the display won't start, the cases still run and
# skip, naming the reason.
set -u
tests="$1"
filter="--gtest_filter=TrayResidencyTest.*"

skip_with() {
    TAMSEL_TRAY_HOST="$1" QT_QPA_PLATFORM=offscreen exec "$tests" "$filter"
}

command -v Xvfb >/dev/null || skip_with "Xvfb is not installed (Debian package xvfb)"
command -v trayer >/dev/null || skip_with "trayer is not installed (Debian package trayer)"

# The first display number that has neither a lock file nor a socket.
display=""
for n in $(seq 91 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
[ -n "$display" ] || skip_with "no free X display number"

work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.1
done
[ -e "/tmp/.X11-unix/X${display#:}" ] || skip_with "Xvfb did not start on $display"

DISPLAY="$display" trayer --edge top --align right --widthtype pixel --width 200 --height 32 >"$work/trayer.log" 2>&1 &
pids+=($!)

# No session bus: Qt then uses the X11 tray protocol that trayer speaks.
DISPLAY="$display" QT_QPA_PLATFORM=xcb TAMSEL_TRAY_HOST=ready DBUS_SESSION_BUS_ADDRESS=disabled: \
    "$tests" "$filter"
