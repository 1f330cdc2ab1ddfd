// PELLORA_ASSERT(condition, "what must hold"): a precondition or invariant the code relies on.
//
// Checked in Debug builds and in sanitizer builds, where a false condition prints the file,
// the line, the condition and the message on standard error and aborts, so the misuse shows
// at its source. In release builds the condition is not evaluated, and the code goes on as
// the call site says (a refused call, a clamped value).
#pragma once

#include <cstdio>
#include <cstdlib>

#if !defined(PELLORA_ASSERTIONS)
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
#define PELLORA_ASSERTIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define PELLORA_ASSERTIONS 1
#endif
#endif
#endif

namespace pellora {

#if defined(PELLORA_ASSERTIONS) && PELLORA_ASSERTIONS
inline constexpr bool kAssertionsOn = true;
#else
inline constexpr bool kAssertionsOn = false;
#endif

[[noreturn]] inline void assertionFailed(const char* condition, const char* message,
                                         const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace pellora

#if defined(PELLORA_ASSERTIONS) && PELLORA_ASSERTIONS
#define PELLORA_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0)      \
               : ::pellora::assertionFailed(#condition, message, __FILE__, __LINE__))
#else
#define PELLORA_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#endif
