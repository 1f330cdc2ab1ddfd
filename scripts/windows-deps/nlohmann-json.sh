# Header-only: the headers and CMake package of Debian's nlohmann-json3-dev (its CMake files
# find the headers relative to themselves), and a .pc of our own.
cp -r /usr/include/nlohmann "$stage/include/"
mkdir -p "$stage/share/cmake"
cp -r /usr/share/cmake/nlohmann_json "$stage/share/cmake/"
cat >"$stage/lib/pkgconfig/nlohmann_json.pc" <<PC
prefix=$stage
includedir=\${prefix}/include

Name: nlohmann_json
Description: JSON for Modern C++
Version: $(dpkg-query -W -f='${Version}' nlohmann-json3-dev | cut -d- -f1)
Cflags: -I\${includedir}
PC
