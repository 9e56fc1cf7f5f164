#!/usr/bin/env bash
# The menu and the window round trip: the number typed in the terminal opens
# the window of that file, End closes it and brings the menu back with the
# file marked as done, Esc ends the program with 0, the last menu still on
# the screen and the terminal's modes as they were. Then a file named on
# the command line: its window at once, and End ends the program with 0.
. "$(dirname "$0")/window_test_lib.sh"
need_tools Xvfb tmux xdotool
need_window_tool

copy_examples
start_xvfb
start_symdiag
wait_for_prompt
entry=$(first_menu_entry)
[ -n "$entry" ] || fail "the menu lists no file"

send_keys 1 Enter
title="symdiag — $entry"
window=$(window_titled "$title")
# Only the key press: the program closes the window on it, and a release
# sent to the closed window would be an X error of xdotool's own.
xdotool keydown --window "$window" End
wait_until "the window to close" window_is_gone "$title"
wait_until "the menu with the file marked as done" pane_shows "1.$entry*"
wait_for_prompt

send_keys Escape
rc=$(wait_for_exit)
[ "$rc" = 0 ] || fail "symdiag ended with $rc"
[ "$(cat "$WORK/stty")" = same ] || fail "the terminal's modes were not restored"
[ ! -s "$WORK/symdiag.err" ] || fail "symdiag wrote to standard error"
pane_shows "1.$entry*" || fail "the last menu is no longer on the screen"

tmux -S "$TMUX_SOCKET" kill-server >/dev/null 2>&1
rm -f "$WORK/rc" "$WORK/stty"
start_symdiag "$entry"
window=$(window_titled "$title")
xdotool keydown --window "$window" End
rc=$(wait_for_exit)
[ "$rc" = 0 ] || fail "command-line mode: symdiag ended with $rc"
[ "$(cat "$WORK/stty")" = same ] || fail "command-line mode: the terminal's modes were not restored"
[ ! -s "$WORK/symdiag.err" ] || fail "command-line mode: symdiag wrote to standard error"
pane_shows "Enter file number" && fail "command-line mode: the menu was shown"
echo "PASSED: $entry opened in its window, End brought the menu back, Esc ended with 0; from the command line End ended with 0"
