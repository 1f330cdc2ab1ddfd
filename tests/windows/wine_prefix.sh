#!/bin/sh
# Makes the build's wine prefix (the first wine start does) and gives its system a colour emoji
# font, as a Windows player's system has one (Segoe UI Emoji there; here the Linux build's own,
# Noto Color Emoji, so that both builds draw the same emoji).
#
#   wine_prefix.sh WINE_RUN EMOJI_FONT
set -eu
wine_run="$1" font="$2"
fonts="$("$wine_run" winepath -u 'C:\windows\Fonts' 2>/dev/null | tr -d '\r')"
[ -n "$fonts" ] && [ -d "$fonts" ] || { echo "wine made no prefix with a fonts folder"; exit 1; }
cp "$font" "$fonts/"
echo "wine prefix ready, with $(basename "$font") in $fonts"
