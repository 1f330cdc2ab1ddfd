#include "platform/crypto/sodium_ready.h"

#include <sodium.h>

namespace pellora {

bool sodiumReady() {
  // 1 says another user in the process set it up already; only -1 is a failure.
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace pellora
