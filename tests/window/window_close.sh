#!/usr/bin/env bash
# Closing the window (the window manager's close request) ends the diagram
# run as End does, from the diagram and from the help screen, and the next
# window is not closed by it.
. "$(dirname "$0")/window_test_lib.sh"
need_tools Xvfb tmux xdotool
need_window_tool

copy_examples
start_xvfb
start_symdiag
wait_for_prompt
entry=$(first_menu_entry)
[ -n "$entry" ] || fail "the menu lists no file"
title="symdiag — $entry"

# From the diagram.
send_keys 1 Enter
window=$(window_titled "$title")
"$WINDOW_TOOL" close "$window"
wait_until "the window to close" window_is_gone "$title"
wait_until "the menu with the file marked as done" pane_shows "1.$entry*"

# Again, from the help screen, which waits for a key of its own.
send_keys 1 Enter
window=$(window_titled "$title")
xdotool key --window "$window" F1
sleep 0.5
"$WINDOW_TOOL" close "$window"
wait_until "the window to close from the help screen" window_is_gone "$title"

# A third window works as usual: no close request is left over.
send_keys 1 Enter
window=$(window_titled "$title")
sleep 1
"$WINDOW_TOOL" find "$title" >/dev/null || fail "the next window closed by itself"
xdotool keydown --window "$window" End
wait_until "the window to close with End" window_is_gone "$title"

wait_for_prompt
send_keys Escape
rc=$(wait_for_exit)
[ "$rc" = 0 ] || fail "symdiag ended with $rc"
[ "$(cat "$WORK/stty")" = same ] || fail "the terminal's modes were not restored"
[ ! -s "$WORK/symdiag.err" ] || fail "symdiag wrote to standard error"
echo "PASSED: the close request ended the run from the diagram and the help screen"
