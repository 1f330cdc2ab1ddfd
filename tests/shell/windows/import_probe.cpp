// A program that needs a DLL of its own beside it, which the imports check must refuse.
#include "import_probe_library.h"

int main() {
  return probeLibraryAnswer() == 42 ? 0 : 1;
}
