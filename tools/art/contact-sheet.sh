#!/usr/bin/env bash
# Puts every picture the build made on one PNG, each labelled with its store path and pixel
# size, once over mid-grey and once over the splash's dark blue, to judge the art at a glance.
#
#   tools/art/contact-sheet.sh BUILD_DIR OUT.png
#
# BUILD_DIR is a build folder in which the target pellora_art has been built. Pictures larger
# than a tile are shrunk to fit; smaller ones are shown at their own size.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR OUT.png" >&2
  exit 2
fi
root="$1/asset-root"
out="$2"
if [ ! -d "$root" ]; then
  echo "$root not found: build the target pellora_art first" >&2
  exit 2
fi

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

mapfile -t files < <(cd "$root" && find . -type f \( -name '*.webp' -o -name '*.png' -o -name '*.svg' \) | LC_ALL=C sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "no pictures under $root" >&2
  exit 1
fi

tiles=()
i=0
for f in "${files[@]}"; do
  store="${f#.}"
  picture="$root$store"
  if [[ "$picture" == *.svg ]]; then
    # ImageMagick cannot read SVG here; draw it the way the splash would, 340 px wide.
    rsvg-convert -w 340 -o "$tmp/svg-$i.png" "$picture"
    picture="$tmp/svg-$i.png"
  fi
  size="$(identify -format '%wx%h' "$picture")"
  tiles+=(-label "$store  $size" "$picture")
  i=$((i + 1))
done

# ImageMagick's own default font is often missing; ask fontconfig for any sans-serif one.
font=()
if command -v fc-match >/dev/null 2>&1; then
  font=(-font "$(fc-match -f '%{file}' sans-serif)")
fi

sheet() {  # sheet BACKGROUND TEXT_COLOUR OUT
  montage -background "$1" -fill "$2" "${font[@]}" -pointsize 10 "${tiles[@]}" \
    -tile 7x -geometry '200x180>+12+12' "$3"
}
sheet '#808080' '#000000' "$tmp/grey.png"
sheet '#131824' '#f4f7ff' "$tmp/dark.png"
convert "$tmp/grey.png" "$tmp/dark.png" -append +repage -depth 8 "$out"
echo "$out: ${#files[@]} pictures"
