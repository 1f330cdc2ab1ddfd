# Brotli's build makes DLLs beside the static libraries whatever it is told: only the static
# ones, under the plain names its .pc files link, stay.
cmake_build -DBROTLI_DISABLE_TESTS=ON -DBROTLI_BUNDLED_MODE=OFF
rm -f "$stage"/bin/libbrotli*.dll "$stage"/lib/libbrotli*.dll.a "$stage/bin/brotli.exe"
for lib in common dec enc; do
  mv "$stage/lib/libbrotli$lib-static.a" "$stage/lib/libbrotli$lib.a"
done
