# zlib and Windows' own cryptography (for encrypted archives) only.
cmake_build -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
  -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
  -DENABLE_WINDOWS_CRYPTO=ON -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF
# A static build's zipconf.h defines ZIP_STATIC itself, so its .pc needs nothing more.
grep -q '^#define ZIP_STATIC' "$stage/include/zipconf.h"
