#!/usr/bin/env bash
# What the program costs at rest on the desktop backend, under Xvfb: on the
# start screen, with a dialog up (the About box), with a menu dropped (File,
# by Alt+F, which also plays the menu's sound) and, with a project open, in
# each phase of the phase strip. Each case is a fresh run with a home of its
# own; the measure starts once the program has settled (VELMOR_IDLE_SETTLE
# seconds, 8 by default) and lasts SECONDS (20 by default) of no input.
#
# For each case it prints:
# - wake-ups a second: the voluntary context switches of all the program's
#   threads (each sleep that ends is one), from /proc/PID/task/*/status,
#   and of the main thread alone; and the number of threads at the end.
#   These are counts, not times, and do not depend on how busy the machine
#   is.
# - processor time: the clock ticks of utime + stime in /proc/PID/stat
#   (10 ms each) as a share of one core, and the time on a processor from
#   /proc/PID/schedstat to the nanosecond. On a machine busy with other
#   work these times are noisy; compare the counts first.
#
# Usage: scripts/idle-cpu.sh PROGRAM [PROJECT.CD4] [SECONDS]
# VELMOR_IDLE_CASES (words: start-screen dialog menu) picks the cases
# without a project (all three by default).
set -euo pipefail
exe=$(readlink -f "$1")
project=${2:-}
secs=${3:-20}
settle=${VELMOR_IDLE_SETTLE:-8}
cases=${VELMOR_IDLE_CASES:-start-screen dialog menu}
[ -x "$exe" ] || { echo "no program at $1" >&2; exit 2; }
[ -z "$project" ] || project=$(readlink -f "$project")
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)" >&2; exit 2; }
tmp=$(mktemp -d "${TMPDIR:-/tmp}/velmor-idle-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
tck=$(getconf CLK_TCK)

printf '%-14s %9s %9s %7s %7s %10s %10s\n' case 'wakes/s' 'main/s' threads ticks '% core' '% on cpu'

# measure NAME SCRIPT-LINES
measure() {
  local name=$1 lines=$2 dir="$tmp/$1"
  mkdir -p "$dir/home" "$dir/config" "$dir/run"
  chmod 700 "$dir/run"
  # The script only sets the case up; once it has ended the program runs on
  # at rest with no script to look at. The start screen needs none.
  local script=""
  if [ -n "$lines" ]; then
    printf '%s' "$lines" > "$dir/script.txt"
    script="VELMOR_SCRIPT='$dir/script.txt'"
  fi
  cat > "$dir/run.sh" <<EOF
HOME='$dir/home' XDG_CONFIG_HOME='$dir/config' XDG_DATA_HOME='$dir/home/share' XDG_RUNTIME_DIR='$dir/run' \
VELMOR_BACKEND=sdl VELMOR_OPEN_COMMAND=true $script '$exe' 2>'$dir/stderr.txt' &
p=\$!
sleep $settle
ticks() { awk '{ print \$14 + \$15 }' /proc/\$p/stat; }
ns() { awk '{ print \$1 }' /proc/\$p/schedstat 2>/dev/null || echo 0; }
# Voluntary switches of every thread, and of the main thread.
wakes() { cat /proc/\$p/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ { s += \$2 } END { print s + 0 }'; }
main_wakes() { awk '/^voluntary_ctxt_switches/ { print \$2 }' /proc/\$p/task/\$p/status; }
a=\$(ticks); an=\$(ns); aw=\$(wakes); am=\$(main_wakes)
sleep $secs
b=\$(ticks); bn=\$(ns); bw=\$(wakes); bm=\$(main_wakes)
threads=\$(ls /proc/\$p/task | wc -l)
kill -TERM \$p
# A program held up (by a fatal alert, say) is not waited for long.
timeout 20 tail --pid=\$p -f /dev/null || kill -KILL \$p 2>/dev/null || true
wait \$p || true
echo \$((b - a)) \$((bn - an)) \$((bw - aw)) \$((bm - am)) \$threads > '$dir/result'
EOF
  xvfb-run -a -s '-screen 0 1280x1024x24' sh "$dir/run.sh" >/dev/null 2>&1 || true
  if [ ! -s "$dir/result" ]; then
    echo "$name: the program did not run: $(head -c 300 "$dir/stderr.txt" 2>/dev/null)" >&2
    return 1
  fi
  read -r t ns w m threads < "$dir/result"
  if grep -q "alert" "$dir/stderr.txt"; then
    echo "$name: the program showed an alert: $(grep alert "$dir/stderr.txt" | head -c 300)" >&2
  fi
  awk -v n="$name" -v t="$t" -v ns="$ns" -v w="$w" -v m="$m" -v th="$threads" -v hz="$tck" -v s="$secs" \
    'BEGIN { printf "%-14s %9.1f %9.1f %7d %7d %10.2f %10.3f\n", n, w / s, m / s, th, t, 100 * t / hz / s, ns / 1e7 / s }'
}

for c in $cases; do
  case $c in
    start-screen) measure start-screen "" ;;
    # The About box, from the Help menu's command.
    dialog) measure dialog "menu 608
" ;;
    # The File menu dropped from the keyboard; it stays down.
    menu) measure menu "key Alt+F
" ;;
    *) echo "unknown case $c" >&2; exit 2 ;;
  esac
done
if [ -n "$project" ]; then
  open="answer open $project
menu 302
wait 120
"
  phase=0
  for name in preview paint canvas symbol photo grid text; do
    measure "$name" "${open}menu $((2700 + phase))
wait 60
"
    phase=$((phase + 1))
  done
fi
