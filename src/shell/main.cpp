// pellora: the game's native entry. It reads no command-line arguments; settings come from
// PELLORA_* environment variables.
#include "shell/native_start.h"

int main() {
  return pellora::app::runNative();
}
