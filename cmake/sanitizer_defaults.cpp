// Linked into every program of the checking build (PELLORA_SANITIZE): the sanitizers' settings
// travel with the program, so a test that starts it with an environment of its own still gets
// them. Settings from the environment (ASAN_OPTIONS, UBSAN_OPTIONS, LSAN_OPTIONS) come after
// these and win.

extern "C" {

__attribute__((visibility("default"), used)) const char* __asan_default_options() {
  return "check_initialization_order=1:detect_leaks=1";
}

__attribute__((visibility("default"), used)) const char* __ubsan_default_options() {
  return "print_stacktrace=1";
}

// Two system libraries keep allocations until the process ends, so the leak checker would
// report them at every exit: fontconfig its parsed configuration and font sets (Pango's font
// maps hand them on), and D-Bus the connection SDL's video opens on Linux.
__attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}

}  // extern "C"
