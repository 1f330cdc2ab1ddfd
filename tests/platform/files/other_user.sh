#!/bin/sh
# Runs a Windows test program under wine as the user PELLORA_EXPECT_USER names, in a wine prefix
# of its own (made on first use): the user's profile, and with it the local application data
# folder, then carries that name.
#   other_user.sh WINE PREFIX PROGRAM [ARGS...]
set -eu
wine="$1"
prefix="$2"
shift 2
export LC_ALL=C.UTF-8 USER="$PELLORA_EXPECT_USER" LOGNAME="$PELLORA_EXPECT_USER"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -d "$prefix/drive_c/users/$USER" ]; then
  "$wine" wineboot --init >/dev/null 2>&1 || true
fi
exec "$wine" "$@"
