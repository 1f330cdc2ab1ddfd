# WOFF2 needs Brotli, WOFF needs zlib: the game's embedded fonts are both.
meson_build -Dbrotli=enabled -Dbzip2=disabled -Dharfbuzz=disabled -Dpng=enabled \
  -Dzlib=system -Dtests=disabled
