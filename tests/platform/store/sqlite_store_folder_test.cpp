// The store in a data folder named the way a player's may be ("Zoë 山田"): SQLite is handed the
// path in UTF-8, which it takes as UTF-8 on every system, so the file is made there under its
// own name and found again by the next start.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "support/user_folder.h"

namespace pellora {
namespace {

namespace fs = std::filesystem;

TEST(SqliteStoreFolder, KeepsItsValuesInAPlayersFolderFromOneStartToTheNext) {
  const testing_support::UserFolder folder("store");
  {
    const std::unique_ptr<KeyValueStore> store = openStoreIn(folder.path());
    ASSERT_TRUE(store->set("pellora.save.v1", R"({"v":1,"top":7})"));
  }
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    names.push_back(entry.path().filename());
  EXPECT_NE(std::find(names.begin(), names.end(), fs::path(kStoreFileName)), names.end())
      << "the store file is not in the folder under its own name";

  const std::unique_ptr<KeyValueStore> next = openStoreIn(folder.path());
  EXPECT_EQ(next->get("pellora.save.v1"), R"({"v":1,"top":7})");
}

}  // namespace
}  // namespace pellora
