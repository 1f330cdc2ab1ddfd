#include "platform/instance/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace pellora {
namespace {

namespace fs = std::filesystem;

struct InstanceLockTest : ::testing::Test {
  fs::path folder;
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("pellora-lock-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// A second process that takes the lock, says so through a pipe and then holds it until
// it is ended.
struct Holder {
  pid_t pid = -1;
  explicit Holder(const fs::path& folder) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::close(ready[0]);
      const InstanceLock lock = InstanceLock::take(folder);
      const char state = lock.state() == InstanceLock::State::held ? 'h' : 'x';
      if (::write(ready[1], &state, 1) != 1) ::_exit(2);
      for (;;)
        ::pause();
    }
    ::close(ready[1]);
    char state = 0;
    if (::read(ready[0], &state, 1) != 1 || state != 'h') pid = -1;
    ::close(ready[0]);
  }
  void end(int signal) {
    if (pid <= 0) return;
    ::kill(pid, signal);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
  ~Holder() { end(SIGTERM); }
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndTheNextOnceItLetsGo) {
  {
    InstanceLock first = InstanceLock::take(folder);
    EXPECT_EQ(first.state(), InstanceLock::State::held);
    EXPECT_TRUE(fs::exists(folder / kLockFileName));
    EXPECT_EQ(InstanceLock::take(folder).state(), InstanceLock::State::taken);

    InstanceLock moved = std::move(first);
    EXPECT_EQ(moved.state(), InstanceLock::State::held);
    EXPECT_EQ(first.state(), InstanceLock::State::unavailable);  // NOLINT: moved from
    EXPECT_EQ(InstanceLock::take(folder).state(), InstanceLock::State::taken);
  }
  EXPECT_EQ(InstanceLock::take(folder).state(), InstanceLock::State::held);
}

TEST_F(InstanceLockTest, AnotherProcessHoldingTheFolderKeepsThisOneOutUntilItEnds) {
  for (int signal : {SIGTERM, SIGKILL}) {
    Holder other(folder);
    ASSERT_GT(other.pid, 0) << "the other process could not take the lock";
    EXPECT_EQ(InstanceLock::take(folder).state(), InstanceLock::State::taken);
    // Another data folder is another game.
    const fs::path elsewhere = folder / "elsewhere";
    fs::create_directories(elsewhere);
    EXPECT_EQ(InstanceLock::take(elsewhere).state(), InstanceLock::State::held);
    // However it ends, even killed, the system lets go of its lock: no stale lock file.
    other.end(signal);
    EXPECT_EQ(InstanceLock::take(folder).state(), InstanceLock::State::held) << signal;
  }
}

TEST_F(InstanceLockTest, AFolderWithoutALockFileGuardsNothing) {
  EXPECT_EQ(InstanceLock::take(folder / "missing").state(), InstanceLock::State::unavailable);
  EXPECT_EQ(InstanceLock().state(), InstanceLock::State::unavailable);
}

}  // namespace
}  // namespace pellora
