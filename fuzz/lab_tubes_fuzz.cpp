// The level lab's tube list, typed by a developer: any text gives either the solver's answer
// on standard output or one line on standard error, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lab.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A small budget keeps each run short; the parsing is what is tried here.
  const auto outcome = pellora::lab::run({"solve", text, "--budget", "2000"});
  const bool answered = outcome.status == 0 && !outcome.out.empty() && outcome.err.empty();
  const bool refused = outcome.status == 2 && outcome.out.empty() && !outcome.err.empty() &&
                       outcome.err.find('\n') == std::string::npos;
  if (!answered && !refused) std::abort();
  return 0;
}
