# Sourced by the scripts that play level 1 with scripted touches.
#
# shot FRAME X0 Y0 X1 Y1: the --input lines of one aimed shot: the finger goes down at (X0, Y0)
# on FRAME, sweeps to (X1, Y1) in 60 frames, a move every other frame, rests there half a second
# and lets go.
shot() {
  awk -v f="$1" -v x0="$2" -v y0="$3" -v x1="$4" -v y1="$5" 'BEGIN {
    printf "%d began %d %d\n", f, x0, y0;
    for (i = 2; i <= 60; i += 2)
      printf "%d moved %.0f %.0f\n", f + i, x0 + (x1 - x0) * i / 60, y0 + (y1 - y0) * i / 60;
    printf "%d ended %d %d\n", f + 90, x1, y1;
  }'
}
