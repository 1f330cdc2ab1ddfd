configure_build --disable-docs --disable-multi-os-directory
# Its .pc leaves out the library folder.
sed -i 's|^Libs: -lffi|Libs: -L${libdir} -lffi|' "$stage/lib/pkgconfig/libffi.pc"
