#include "platform/instance/instance_lock.h"

#include <tuple>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace pellora {
namespace {

constexpr std::intptr_t kNoHandle = -1;

#ifdef _WIN32

// The file opened for writing and its first byte locked; another copy's lock refuses both.
std::pair<InstanceLock::State, std::intptr_t> lockFile(const std::filesystem::path& file) {
  HANDLE h = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return {error == ERROR_SHARING_VIOLATION ? InstanceLock::State::taken
                                             : InstanceLock::State::unavailable,
            kNoHandle};
  }
  OVERLAPPED at{};
  if (!LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
    const DWORD error = GetLastError();
    CloseHandle(h);
    return {error == ERROR_LOCK_VIOLATION ? InstanceLock::State::taken
                                          : InstanceLock::State::unavailable,
            kNoHandle};
  }
  return {InstanceLock::State::held, reinterpret_cast<std::intptr_t>(h)};
}

void unlockFile(std::intptr_t handle) {
  CloseHandle(reinterpret_cast<HANDLE>(handle));  // closing lets go of the lock
}

#else

// An advisory lock on the whole file, kept by the open file itself: a second open of the same
// file (in this process or another) cannot take it while the first is open.
std::pair<InstanceLock::State, std::intptr_t> lockFile(const std::filesystem::path& file) {
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return {InstanceLock::State::unavailable, kNoHandle};
  int result = 0;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return {taken ? InstanceLock::State::taken : InstanceLock::State::unavailable, kNoHandle};
  }
  return {InstanceLock::State::held, fd};
}

void unlockFile(std::intptr_t handle) {
  ::close(static_cast<int>(handle));  // closing lets go of the lock
}

#endif

}  // namespace

InstanceLock InstanceLock::take(const std::filesystem::path& folder) {
  InstanceLock lock;
  std::tie(lock.state_, lock.handle_) = lockFile(folder / kLockFileName);
  return lock;
}

InstanceLock::~InstanceLock() {
  release();
}

InstanceLock::InstanceLock(InstanceLock&& other) noexcept
    : state_(std::exchange(other.state_, State::unavailable)),
      handle_(std::exchange(other.handle_, kNoHandle)) {}

InstanceLock& InstanceLock::operator=(InstanceLock&& other) noexcept {
  if (this != &other) {
    release();
    state_ = std::exchange(other.state_, State::unavailable);
    handle_ = std::exchange(other.handle_, kNoHandle);
  }
  return *this;
}

void InstanceLock::release() {
  if (handle_ != kNoHandle) unlockFile(handle_);
  handle_ = kNoHandle;
  state_ = State::unavailable;
}

}  // namespace pellora
