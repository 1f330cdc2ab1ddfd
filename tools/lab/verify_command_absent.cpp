// The builds without the signature library (the Windows check of the portable parts) have no
// release check: the command is refused as unknown there.
#include "verify_command.h"

namespace pellora::lab {

Outcome verifyCommand(const std::vector<std::string>&) {
  return Outcome{2, {}, "verify is not part of this build"};
}

}  // namespace pellora::lab
