# Debian's source is the upstream repository, without a configure script. Its autogen.sh
# would fetch newer config.guess/config.sub from the network: the ones autoreconf installs do.
DO_NOT_UPDATE_CONFIG_SCRIPTS=1 ./autogen.sh -s
# The stack protector would want libssp in every program.
configure_build --disable-ssp --disable-pie
