// libsodium set up once for the process, before its first use on any thread.
#pragma once

namespace pellora {

// Whether libsodium is set up (sodium_init, run by the first caller); false when it could not
// be, and then none of its functions may be used.
[[nodiscard]] bool sodiumReady();

}  // namespace pellora
