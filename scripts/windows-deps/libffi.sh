configure_build --disable-docs --disable-multi-os-directory
