// The lock in a data folder named the way a player's may be ("Zoë 山田"): the lock file is made
// there under its own name, and a second take is refused while the first holds it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/instance/instance_lock.h"
#include "support/user_folder.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

TEST(InstanceLockFolder, IsHeldInAPlayersFolderAndRefusesASecondCopy) {
  const testing_support::UserFolder folder("lock");
  {
    const InstanceLock first = InstanceLock::take(folder.path());
    EXPECT_EQ(first.state(), InstanceLock::State::held);
    EXPECT_EQ(InstanceLock::take(folder.path()).state(), InstanceLock::State::taken);
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      entries.push_back(entry.path().filename());
    EXPECT_EQ(entries, std::vector<fs::path>{fs::path(kLockFileName)});
  }
  EXPECT_EQ(InstanceLock::take(folder.path()).state(), InstanceLock::State::held);
}

TEST(InstanceLockFolder, AFolderThatDoesNotExistHoldsNothing) {
  const testing_support::UserFolder folder("lock");
  EXPECT_EQ(InstanceLock::take(folder.path() / "missing").state(),
            InstanceLock::State::unavailable);
}

}  // namespace
}  // namespace pellora
