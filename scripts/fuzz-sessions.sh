#!/usr/bin/env bash
# Random sessions of the real program (sanitizer build): SEEDS sessions of
# STEPS steps each, JOBS at once, seeds FIRST .. FIRST + SEEDS - 1.
# Usage: scripts/fuzz-sessions.sh [SEEDS 200] [STEPS 1500] [JOBS 3] [FIRST 1]
# A session still running after VELMOR_SESSION_SECONDS (900) is taken for a
# hang; give more on a busy machine, where the sanitizer build runs slowly.
# Builds build/test's program and the session runner first (3 compile jobs).
# A failed session keeps its folder under build/test/sessions/seed-N
# (script.txt, err.txt); the summary names each failure.
# VELMOR_SESSION_DESKTOP=1 runs them on the desktop backend, on an Xvfb of
# their own under a window manager (VELMOR_SESSION_WM: openbox, the default,
# metacity, or none for a bare server), with dialogs left up under the mouse
# and keys now and then, the main window minimised and restored, clicks on
# another program's window, and bursts of keys typed at hidden tool panels.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seeds="${1:-200}"; steps="${2:-1500}"; jobs="${3:-3}"; first="${4:-1}"
limit="${VELMOR_SESSION_SECONDS:-900}"
build="$root/build/test"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMOR_SANITIZE=ON -DVELMOR_BENCH=ON >/dev/null
fi
cmake --build "$build" --target velmor4 velmor_session_fuzz -- -j3 >/dev/null
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
if [ "${VELMOR_SESSION_DESKTOP:-0}" = 1 ]; then
  command -v Xvfb >/dev/null || { echo "fuzz-sessions: Xvfb is not installed (scripts/setup.sh)" >&2; exit 2; }
  exec {fd}<> <(:)
  Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null || true' EXIT
  read -r -t 30 -u "$fd" number || { echo "fuzz-sessions: Xvfb did not start" >&2; exit 2; }
  export VELMOR_SESSION_DISPLAY=":$number"
  command -v xdotool >/dev/null || { echo "fuzz-sessions: xdotool is not installed (scripts/setup.sh)" >&2; exit 2; }
  wm="${VELMOR_SESSION_WM:-openbox}"
  if [ "$wm" != none ]; then
    command -v "$wm" >/dev/null || { echo "fuzz-sessions: $wm is not installed (scripts/setup.sh)" >&2; exit 2; }
    DISPLAY=":$number" "$wm" --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    trap 'kill "$wm_pid" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
    # The sessions start once the manager manages windows (it says so on
    # the root window).
    for _ in $(seq 100); do
      DISPLAY=":$number" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
      sleep 0.1
    done
  fi
fi
out="$build/sessions"
mkdir -p "$out"
log="$out/summary.txt"
: > "$log"
seq "$first" $((first + seeds - 1)) |
  xargs -P "$jobs" -I{} "$build/tests/velmor_session_fuzz" {} 1 "$steps" "$out" "$limit" >> "$log" || true
ok=$(grep -c ': ok' "$log" || true)
bad=$(grep -c 'FAILED' "$log" || true)
grep 'FAILED' "$log" || true
echo "$ok of $seeds sessions of $steps steps ended well, $bad failed"
[ "$bad" -eq 0 ]
