/*
 * Supplies the 42 that the probe's main turns into exit code 0.
 */
#include "import_probe_library.h"

int probeLibraryAnswer() {
  return 42;
}
