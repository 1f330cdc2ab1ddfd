# zlib comes built from Debian's libz-mingw-w64-dev; the prefix takes a copy of its static
# library so that it stands alone and nothing finds the import library beside it.
cp "/usr/$host/include/zlib.h" "/usr/$host/include/zconf.h" "$stage/include/"
cp "/usr/$host/lib/libz.a" "$stage/lib/"
sed -e "s|^prefix=.*|prefix=$stage|; s|^exec_prefix=.*|exec_prefix=\${prefix}|" \
  -e "s|^libdir=.*|libdir=\${prefix}/lib|; s|^sharedlibdir=.*|sharedlibdir=\${libdir}|" \
  -e "s|^includedir=.*|includedir=\${prefix}/include|" \
  "/usr/$host/lib/pkgconfig/zlib.pc" >"$stage/lib/pkgconfig/zlib.pc"
