// SharedLibrary: a shared library loaded while the program runs, for the libraries only some
// paths of the game need. The program starts without them, and one that is missing is an error
// its user reports, not a program that cannot start. Every symbol is bound when the library
// is loaded, and none is shared with libraries loaded later.
#pragma once

#include <string>

namespace pellora::dynlib {

class SharedLibrary {
 public:
  SharedLibrary() = default;
  // Loads `name`: a file name the loader looks for on its usual paths, or a path.
  explicit SharedLibrary(const std::string& name);
  ~SharedLibrary();
  SharedLibrary(SharedLibrary&& other) noexcept;
  SharedLibrary& operator=(SharedLibrary&& other) noexcept;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  [[nodiscard]] bool loaded() const { return handle_ != nullptr; }
  // Why the library could not be loaded, or why the last symbol asked for was not found.
  [[nodiscard]] const std::string& error() const { return error_; }

  // The address of the function `name` as the pointer type F; null when the library has no
  // such symbol (or was not loaded), with error() saying so.
  template <typename F>
  [[nodiscard]] F symbol(const char* name) {
    return reinterpret_cast<F>(address(name));
  }

  // Sets `slot` to the function `name`; false when it is missing.
  template <typename F>
  bool bind(const char* name, F& slot) {
    slot = symbol<F>(name);
    return slot != nullptr;
  }

 private:
  void* address(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace pellora::dynlib

// Binds the member `function` of a function table to `library`'s function of the same name,
// so the two names cannot differ; false when the library has none.
#define PELLORA_BIND_FUNCTION(library, table, function) (library).bind(#function, (table).function)
