#!/usr/bin/env bash
# The terminal is given back as it was on every way out: Ctrl+C and SIGTERM
# at the menu, and a window that cannot be opened (no display), which is
# reported and ends the program with 1.
. "$(dirname "$0")/window_test_lib.sh"
need_tools tmux

copy_examples

# run_until_end: waits for the program's end and checks the terminal.
expect_end() {
  local want=$1 how=$2
  local rc
  rc=$(wait_for_exit)
  [ "$rc" = "$want" ] || fail "$how: symdiag ended with $rc, not $want"
  [ "$(cat "$WORK/stty")" = same ] || fail "$how: the terminal's modes were not restored"
  tmux -S "$TMUX_SOCKET" kill-server >/dev/null 2>&1
  rm -f "$WORK/rc" "$WORK/stty"
}

# Ctrl+C while the program waits for the first key (terminal in key mode).
start_symdiag
wait_for_prompt
send_keys C-c
expect_end 130 "Ctrl+C"

# SIGTERM while it waits for the rest of a line (the terminal's line mode).
start_symdiag
wait_for_prompt
send_keys 4
sleep 0.3
pane_pid=$(tmux -S "$TMUX_SOCKET" display-message -p -t main '#{pane_pid}')
symdiag_pid=$(pgrep -P "$pane_pid" | head -n 1)
[ -n "$symdiag_pid" ] || fail "symdiag is not running"
kill -TERM "$symdiag_pid"
expect_end 143 "SIGTERM"

# No display: the file opens, the window cannot.
DISPLAY=
start_symdiag
wait_for_prompt
send_keys 1 Enter
expect_end 1 "no display"
# One line, the report with its reason: nothing the display probing said.
[ "$(wc -l <"$WORK/symdiag.err")" = 1 ] && grep -q "^symdiag: cannot open the graphics window: ." "$WORK/symdiag.err" ||
  fail "no display: standard error is not the one report: $(cat "$WORK/symdiag.err")"
echo "PASSED: terminal restored after Ctrl+C, SIGTERM and a missing display ($(cat "$WORK/symdiag.err"))"
