meson_skip meson.build fuzzing tools docs/reference
meson_build -Dtests=false -Dinstalled_tests=false -Dnls=disabled -Dman=false -Dgtk_doc=false \
  -Dlibmount=disabled -Dselinux=disabled -Dxattr=false -Dsysprof=disabled \
  -Dglib_debug=disabled -Dlibelf=disabled -Ddtrace=false -Dsystemtap=false
