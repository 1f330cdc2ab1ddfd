meson_skip meson.build bin test doc
meson_build -Ddocs=false
