# Shared by the window tests (sourced, not run): a private X server and a
# private tmux server per test, both torn down on every way out, and waits
# that give up after a deadline instead of hanging.
#
# A test script is run as: SCRIPT SYMDIAG SYMDIAG_SCRIPT EXAMPLES_DIR
# It exits 0 (passed), 1 (failed) or 77 (skipped: a tool is missing).

set -u

if [ $# -lt 3 ]; then
  echo "usage: $0 SYMDIAG SYMDIAG_SCRIPT EXAMPLES_DIR" >&2
  exit 2
fi
SYMDIAG=$1
SYMDIAG_SCRIPT=$2
EXAMPLES=$3
WINDOW_TOOL=${WINDOW_TOOL:-}

# Seconds any single wait may take before the test fails.
WAIT_LIMIT=${WAIT_LIMIT:-30}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/symdiag-window.XXXXXX") || exit 1
TMUX_SOCKET=$WORK/tmux.sock
XVFB_PID=
KEEP=$WORK/keep  # failure evidence is copied here when SYMDIAG_KEEP_FAILURES names a directory

cleanup() {
  if [ -S "$TMUX_SOCKET" ]; then tmux -S "$TMUX_SOCKET" kill-server >/dev/null 2>&1; fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" >/dev/null 2>&1
    wait "$XVFB_PID" >/dev/null 2>&1
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

skip() {
  echo "SKIPPED: $*"
  exit 77
}

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
  done
}

need_window_tool() {
  [ -n "$WINDOW_TOOL" ] && [ -x "$WINDOW_TOOL" ] || skip "window_tool was not built (no libx11)"
}

# What the user would see, to explain a failure.
show_evidence() {
  if [ -S "$TMUX_SOCKET" ]; then
    echo "--- terminal:"
    tmux -S "$TMUX_SOCKET" capture-pane -p -t main 2>/dev/null
  fi
  echo "--- DISPLAY=${DISPLAY:-}; X server ${XVFB_PID:-none} $( [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null && echo running || echo "not running")"
  local f
  for f in "$WORK"/*.log "$WORK"/*.err; do
    [ -s "$f" ] || continue
    echo "--- $(basename "$f"):"
    tail -n 20 "$f"
  done
  if [ -n "${SYMDIAG_KEEP_FAILURES:-}" ]; then
    mkdir -p "$SYMDIAG_KEEP_FAILURES" && cp -r "$WORK"/. "$SYMDIAG_KEEP_FAILURES"/ 2>/dev/null
    echo "--- evidence kept in $SYMDIAG_KEEP_FAILURES"
  fi
}

fail() {
  echo "FAILED: $*"
  show_evidence
  exit 1
}

# wait_until DESCRIPTION COMMAND...: runs COMMAND until it succeeds; fails the
# test after WAIT_LIMIT seconds.
wait_until() {
  local description=$1
  shift
  local deadline=$((SECONDS + WAIT_LIMIT))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for $description"
    sleep 0.1
  done
}

# Starts a private X server; -displayfd lets it choose a free display
# number, so tests running side by side never meet. -noreset: by default
# the server resets whenever its last client leaves (every xdotool call),
# and a program connecting during a reset is turned away.
start_xvfb() {
  need_tools Xvfb xdotool
  Xvfb -displayfd 3 -screen 0 2048x1536x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  local deadline=$((SECONDS + WAIT_LIMIT))
  until [ -s "$WORK/display" ]; do
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start"
    [ "$SECONDS" -lt "$deadline" ] || fail "timed out waiting for Xvfb"
    sleep 0.1
  done
  DISPLAY=:$(head -n 1 "$WORK/display")
  export DISPLAY
  echo "Xvfb $XVFB_PID on $DISPLAY" >>"$WORK/xvfb.log"
  wait_until "the X server on $DISPLAY to answer" xdotool getdisplaygeometry
}

# A copy of the examples to work in: the program writes results there.
copy_examples() {
  mkdir -p "$WORK/data"
  cp -R "$EXAMPLES"/. "$WORK/data"/ || fail "cannot copy $EXAMPLES"
}

# The first entry of the menu, as the menu lists it (its first row, after
# "   1.").
first_menu_entry() {
  tmux -S "$TMUX_SOCKET" capture-pane -p -t main | sed -n '1s/^ *1\.\([^ ]*\).*$/\1/p'
}

# Starts symdiag with ARGS in a private tmux, in the copy of the examples.
# When it ends, its exit code goes to $WORK/rc and "same"/"changed" to
# $WORK/stty: whether it left the terminal's modes as it found them.
start_symdiag() {
  need_tools tmux
  {
    echo '#!/bin/bash'
    # A handler, not "ignore": symdiag must get Ctrl+C with its default
    # action, and this wrapper must live on to report how it ended.
    echo 'trap : INT'
    echo 'before=$(stty -g)'
    printf '%q' "$SYMDIAG"
    printf ' %q' "$@"
    printf ' 2>%q\n' "$WORK/symdiag.err"
    echo "echo \$? >$(printf '%q' "$WORK/rc.tmp")"
    echo 'if [ "$(stty -g)" = "$before" ]; then modes=same; else modes=changed; fi'
    echo "echo \$modes >$(printf '%q' "$WORK/stty")"
    echo "mv $(printf '%q' "$WORK/rc.tmp") $(printf '%q' "$WORK/rc")"
    echo 'exec sleep 600'
  } >"$WORK/run.sh"
  chmod +x "$WORK/run.sh"
  # -f /dev/null: the user's tmux configuration must not change the test.
  tmux -S "$TMUX_SOCKET" -f /dev/null new-session -d -s main -x 100 -y 30 -c "$WORK/data" \
    "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=${DISPLAY:-} $WORK/run.sh" ||
    fail "tmux did not start"
}

pane_shows() {
  tmux -S "$TMUX_SOCKET" capture-pane -p -t main | grep -qF -- "$1"
}

wait_for_prompt() {
  wait_until "the menu prompt" pane_shows "Enter file number ( Esc - end of program):"
}

send_keys() {
  tmux -S "$TMUX_SOCKET" send-keys -t main "$@"
}

# The id of the window titled exactly TITLE, waiting for it to appear.
window_titled() {
  local title=$1
  wait_until "the window \"$title\"" "$WINDOW_TOOL" find "$title"
  "$WINDOW_TOOL" find "$title" | head -n 1
}

window_is_gone() {
  ! "$WINDOW_TOOL" find "$1"
}

# The program's exit code once it has ended.
wait_for_exit() {
  wait_until "symdiag to end" test -s "$WORK/rc"
  cat "$WORK/rc"
}
