#!/usr/bin/env bash
# Runs every benchmark program of a build: bench/run.sh BUILD_DIR [ARGS...].
# The window's benchmarks need an X display: without DISPLAY a private Xvfb
# (large enough for the window at scale 3) is started for the run and
# stopped after it.
set -u
build=${1:?usage: bench/run.sh BUILD_DIR [BENCHMARK_ARGS...]}
shift
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 2048x1536x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      sleep 0.05
    done
    if kill -0 "$xvfb_pid" 2>/dev/null; then
      export DISPLAY=":$n"
      break
    fi
    xvfb_pid=
  done
fi
status=0
for b in "$build"/bin/bench_*; do
  echo "== $b"
  "$b" "$@" || status=1
done
exit $status
