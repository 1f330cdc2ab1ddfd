/*
 * Owns one handle from the system loader, passed on by moves and closed by its last holder,
 * together with the text of the latest failure. A lookup that succeeds clears that text.
 */
#include "platform/dynlib/shared_library.h"

#include <dlfcn.h>

#include <utility>

namespace pellora::dynlib {

namespace {

// Reading dlerror also clears it, so the text is fetched once and kept; `otherwise` serves when
// the loader has none.
std::string lastError(const std::string& otherwise) {
  const char* text = dlerror();
  return text != nullptr ? std::string(text) : otherwise;
}

}  // namespace

SharedLibrary::SharedLibrary(const std::string& name) {
  if (name.empty()) {
    error_ = "no library named";
    return;
  }
  handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) error_ = lastError(name + ": cannot be loaded");
}

SharedLibrary::~SharedLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

// The source keeps a null handle, so its destructor closes nothing.
SharedLibrary::SharedLibrary(SharedLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

SharedLibrary& SharedLibrary::operator=(SharedLibrary&& other) noexcept {
  if (this != &other) {
    // Function addresses taken from the old library may be invalid after this.
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

void* SharedLibrary::address(const char* name) {
  if (handle_ == nullptr) {
    if (error_.empty()) error_ = "no library loaded";
    return nullptr;
  }
  dlerror();  // clears an older error, so that the text read below is this lookup's
  void* found = dlsym(handle_, name);
  if (found == nullptr) {
    error_ = lastError(std::string(name) + ": not found");
    return nullptr;
  }
  error_.clear();
  return found;
}

}  // namespace pellora::dynlib
