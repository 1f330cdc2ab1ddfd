# GoogleTest and GoogleMock from Debian's googletest package, which ships their sources, so the
# game's tests cross-build against them with find_package(GTest).
cp -r /usr/src/googletest/. .
cmake_build -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
