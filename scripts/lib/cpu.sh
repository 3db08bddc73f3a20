# Sourced by the scripts that measure a running process.
#
# cpu_ticks PID: the CPU ticks (user + system) the process has used so far (getconf CLK_TCK a
# second).
cpu_ticks() {
  # The command name is in parentheses and may hold spaces: count fields after it.
  sed 's/^.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'
}

# frames_now LOG: the latest "FRAMES: T s, S stepped, D drawn" totals the game reported with
# --frame-stats, as "T S D" (nothing before the first report).
frames_now() {
  { grep 'FRAMES:' "$1" || true; } | tail -n1 | sed 's/.*FRAMES: \([0-9.]*\) s, \([0-9]*\) stepped, \([0-9]*\) drawn.*/\1 \2 \3/'
}
