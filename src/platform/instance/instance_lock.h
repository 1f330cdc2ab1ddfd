// InstanceLock: one running copy of the game per data folder. Two copies on one folder would
// each write their own record over the other's, so the second start leaves at once.
//
// The lock is a file, `pellora.lock` in the data folder, held locked by the running copy for
// as long as the lock object lives. The system lets go of it when the process ends in any way
// (a crash or a kill included), so a stale file never keeps the game from starting.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace pellora {

inline constexpr std::string_view kLockFileName = "pellora.lock";

class InstanceLock {
 public:
  enum class State {
    held,        // this process holds the lock
    taken,       // another running copy holds it
    unavailable  // the lock file cannot be made (no folder, no rights): nothing is held
  };

  // Tries once, without waiting, to take the lock of `folder` (which must exist).
  [[nodiscard]] static InstanceLock take(const std::filesystem::path& folder);

  InstanceLock() = default;  // unavailable
  ~InstanceLock();
  InstanceLock(InstanceLock&& other) noexcept;
  InstanceLock& operator=(InstanceLock&& other) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  [[nodiscard]] State state() const { return state_; }

 private:
  void release();

  State state_ = State::unavailable;
  std::intptr_t handle_ = -1;  // the open lock file: a descriptor, or a handle on Windows
};

}  // namespace pellora
