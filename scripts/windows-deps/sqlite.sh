# Debian's source is SQLite's full tree: make the single-file amalgamation with the build
# machine's compiler (it runs tclsh and a few generators), then compile that for Windows with
# the options Debian builds its own library with.
mkdir _native
(cd _native && env -u CC -u AR -u RANLIB -u CFLAGS -u CPPFLAGS -u LDFLAGS -u NM -u STRIP \
  ../configure --disable-tcl >/dev/null && make -j"$jobs" sqlite3.c sqlite3.h)
"$CC" -O2 -g0 -fno-strict-aliasing -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA \
  -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_RTREE=1 \
  -DSQLITE_SOUNDEX=1 -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_OMIT_LOOKASIDE=1 \
  -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ALLOW_ROWID_IN_VIEW -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 \
  -DSQLITE_ENABLE_LOAD_EXTENSION -DSQLITE_ENABLE_JSON1 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS \
  -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_FTS3_TOKENIZER=1 -DSQLITE_USE_URI=1 \
  -DSQLITE_MAX_SCHEMA_RETRY=25 -DSQLITE_ENABLE_PREUPDATE_HOOK -DSQLITE_ENABLE_SESSION \
  -DSQLITE_ENABLE_STMTVTAB -DSQLITE_MAX_VARIABLE_NUMBER=250000 \
  -c _native/sqlite3.c -o sqlite3.o
"$AR" rcs "$stage/lib/libsqlite3.a" sqlite3.o
cp _native/sqlite3.h src/sqlite3ext.h "$stage/include/"
version="$(cat VERSION)"
cat >"$stage/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$stage
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine
Version: $version
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC
