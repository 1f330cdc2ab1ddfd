# GLib needs a libintl; the game's texts are not translated through it, so a stand-in that
# hands every message back unchanged does (libintl.c beside this recipe).
cp "$recipes/libintl.h" "$stage/include/libintl.h"
"$CC" $CFLAGS -c "$recipes/libintl.c" -o libintl.o
"$AR" rcs "$stage/lib/libintl.a" libintl.o
