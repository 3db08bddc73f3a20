# Sourced by the scripts that run the game in a real window.
#
# start_display WORK NAME: without a display, starts Xvfb (1280 x 1400, 24 bits) on the first
# free display, waits for it and exports DISPLAY; its log goes to WORK/xvfb.log, messages name
# NAME. The server's pid is in xvfb_pid, for the caller to end it.
xvfb_pid=""
start_display() {
  local work="$1" name="$2"
  [ -z "${DISPLAY:-}" ] || return 0
  command -v Xvfb >/dev/null || { echo "$name: no display and no Xvfb" >&2; exit 2; }
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1400x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "$name: Xvfb did not start" >&2; exit 2; }
  export DISPLAY=":$(head -n1 "$work/display")"
}
