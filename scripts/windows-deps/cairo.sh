# Cairo 1.16 builds with autotools only. Its warning flags turn on _FORTIFY_SOURCE, which on
# mingw-w64 wants libssp in every program: off, like the rest of the prefix.
sed -i 's/-Wp,-D_FORTIFY_SOURCE=2//' configure
# Debian's patches touch configure.ac and Makefile.am only for its shared library and tools;
# the generated files stay as they are, so make must not try to regenerate them.
find . \( -name Makefile.in -o -name aclocal.m4 -o -name configure -o -name config.h.in \) \
  -exec touch {} +
# The image, PNG and FreeType/fontconfig surfaces for the game; Win32 because Pango's Windows
# build asks for it.
./configure --host="$host" --prefix="$stage" --libdir="$stage/lib" --enable-static \
  --disable-shared --disable-dependency-tracking --enable-win32 --enable-win32-font --enable-png --enable-ft --enable-fc \
  --disable-xlib --disable-xlib-xrender --disable-xcb --disable-quartz --disable-gl \
  --disable-glesv2 --disable-glesv3 --disable-egl --disable-glx --disable-wgl --disable-script \
  --disable-ps --disable-pdf --disable-svg --disable-interpreter --disable-trace \
  --disable-gobject --disable-full-testing --disable-symbol-lookup --disable-valgrind \
  --disable-gtk-doc --disable-test-surfaces
# The library, its headers and .pc files only: the rest of the tree is tests and tools.
make -C src -j"$jobs"
make -C src install
# The Win32 surface is inside libcairo.a, so every program that links it statically needs GDI
# and AlphaBlend's library, which the .pc leaves out.
sed -i 's|^Libs.private:.*$|Libs.private: -lgdi32 -lmsimg32|' "$stage/lib/pkgconfig/cairo.pc"
