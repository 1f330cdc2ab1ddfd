// SharedHandle: one counted reference to a C library object (a Cairo pattern or surface, a
// Pango layout). Copies take another reference, destruction drops one; null is allowed.
#pragma once

#include <utility>

namespace pellora::gfx {

template <typename T, T* (*Reference)(T*), void (*Release)(T*)>
class SharedHandle {
 public:
  SharedHandle() = default;
  explicit SharedHandle(T* adopted) : p_(adopted) {}  // takes over one reference
  SharedHandle(const SharedHandle& o) : p_(o.p_ ? Reference(o.p_) : nullptr) {}
  SharedHandle(SharedHandle&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  SharedHandle& operator=(SharedHandle o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  ~SharedHandle() {
    if (p_) Release(p_);
  }

  [[nodiscard]] T* get() const { return p_; }

 private:
  T* p_ = nullptr;
};

}  // namespace pellora::gfx
