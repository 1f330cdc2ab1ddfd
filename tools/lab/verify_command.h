// The lab's release check: whether a file holds the signature a release manifest gives it.
//
//   pellora-lab verify FILE SIGNATURE PUBKEY [--version V]
//
// SIGNATURE and PUBKEY are base64 texts, as the manifest and the PELLORA_UPDATE_KEY setting
// hold them; with --version the signature's trusted comment must name V ("version:V"), as the
// update service demands of every release. Prints {"ok": true} or
// {"ok": false, "error": "..."}; both are status 0.
#pragma once

#include <string>
#include <vector>

#include "lab.h"

namespace pellora::lab {

[[nodiscard]] Outcome verifyCommand(const std::vector<std::string>& args);

}  // namespace pellora::lab
