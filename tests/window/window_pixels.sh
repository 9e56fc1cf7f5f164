#!/usr/bin/env bash
# The real window shows, pixel for pixel, what symdiag-script draws for the
# same keys: every framebuffer pixel as one solid block of the window's
# integer scale, the picture centred on black; at the opening scale 2, and
# after the window is resized to sizes that fit scale 1 and scale 3.
. "$(dirname "$0")/window_test_lib.sh"
need_tools Xvfb tmux xdotool
need_window_tool

copy_examples
# The framebuffers, drawn by the scripted program in the same directory.
(cd "$WORK/data" &&
  "$SYMDIAG_SCRIPT" --shots "$WORK/shots" --keys '"1" Enter shot:opened F3 Right Right shot:moved End Esc' \
    >"$WORK/script.log" 2>&1) || fail "symdiag-script failed"
[ -s "$WORK/shots/opened.png" ] && [ -s "$WORK/shots/moved.png" ] || fail "symdiag-script wrote no shots"

# window_shows SCALE SHOT: the window shows SHOT at SCALE (waiting for the
# program to have shown it); on failure the differences and a screenshot.
window_shows() {
  local scale=$1 shot=$2
  local deadline=$((SECONDS + WAIT_LIMIT))
  until "$WINDOW_TOOL" compare "$window" "$WORK/shots/$shot.png" --scale "$scale" >"$WORK/compare.log" 2>&1; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      "$WINDOW_TOOL" shot "$window" "$WORK/window-$shot-$scale.png" >/dev/null 2>&1
      fail "the window does not show $shot.png at scale $scale"
    fi
    sleep 0.2
  done
  echo "$shot.png: $(cat "$WORK/compare.log")"
}

start_xvfb
start_symdiag
wait_for_prompt
entry=$(first_menu_entry)
send_keys 1 Enter
window=$(window_titled "symdiag — $entry")
window_shows 2 opened

xdotool windowmove "$window" 0 0
xdotool windowsize "$window" 1000 800
window_shows 1 opened
xdotool windowsize "$window" 1930 1445
window_shows 3 opened

xdotool key --window "$window" F3 Right Right
window_shows 3 moved

xdotool keydown --window "$window" End
wait_until "the window to close" window_is_gone "symdiag — $entry"
wait_for_prompt
send_keys Escape
rc=$(wait_for_exit)
[ "$rc" = 0 ] || fail "symdiag ended with $rc"
echo "PASSED: the window showed the framebuffer exactly at scales 2, 1 and 3"
