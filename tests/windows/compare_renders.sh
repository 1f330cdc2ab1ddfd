#!/usr/bin/env bash
# One scene rendered by the Linux and the Windows headless renderer (pellora-shot), compared
# pixel by pixel: a pixel counts as different when a channel is off by more than FUZZ per cent,
# and the scene passes when at most LIMIT of them are (antialiasing at the edges of shapes and
# letters may differ by a step or two; a missing word or picture does not pass).
#
#   compare_renders.sh OUT_DIR NAME LINUX_SHOT "WINDOWS_SHOT..." FUZZ LIMIT SHOT_ARGS...
#
# Leaves OUT_DIR/NAME-linux.png, NAME-windows.png and NAME-difference.png to look at.
set -euo pipefail
out="$1" name="$2" linux="$3" windows="$4" fuzz="$5" limit="$6"
shift 6
mkdir -p "$out"
rm -f "$out/$name-linux.png" "$out/$name-windows.png" "$out/$name-difference.png"
"$linux" "$@" "$out/$name-linux.png"
read -r -a windows_command <<<"$windows"
"${windows_command[@]}" "$@" "$out/$name-windows.png"
for side in linux windows; do
  [ -s "$out/$name-$side.png" ] || { echo "no $side render of $name"; exit 1; }
done
size_linux="$(identify -format '%wx%h' "$out/$name-linux.png")"
size_windows="$(identify -format '%wx%h' "$out/$name-windows.png")"
if [ "$size_linux" != "$size_windows" ]; then
  echo "$name: Linux $size_linux, Windows $size_windows"
  exit 1
fi
# compare exits 1 when the pictures differ at all; the count is what matters.
differing="$(compare -metric AE -fuzz "$fuzz%" "$out/$name-linux.png" "$out/$name-windows.png" \
  "$out/$name-difference.png" 2>&1 >/dev/null || true)"
if ! [[ "$differing" =~ ^[0-9]+$ ]]; then
  echo "$name: compare failed: $differing"
  exit 1
fi
echo "$name: $differing pixels differ by more than $fuzz% ($size_linux, at most $limit allowed)"
[ "$differing" -le "$limit" ]
