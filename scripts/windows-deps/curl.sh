# HTTP(S) with Windows' own TLS (Schannel) and nothing else the game does not speak.
cmake_build -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DCURL_USE_SCHANNEL=ON \
  -DCURL_USE_OPENSSL=OFF -DHTTP_ONLY=ON -DCURL_USE_LIBSSH2=OFF -DCURL_USE_LIBPSL=OFF \
  -DUSE_LIBIDN2=OFF -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_NGHTTP2=OFF \
  -DENABLE_MANUAL=OFF -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_LDAPS=ON -DPICKY_COMPILER=OFF
# A static libcurl's headers need CURL_STATICLIB, which its .pc leaves out.
pc_add_cflags libcurl -DCURL_STATICLIB
# CMake writes the compiler's own libraries into it too; the compiler adds those itself, and a
# -lmingw32 there would come before SDL2's -lmingw32 -lSDL2main.
sed -i 's/ -l\(mingw32\|gcc\|moldname\|mingwex\|kernel32\|pthread\)\b//g' "$stage/lib/pkgconfig/libcurl.pc"
