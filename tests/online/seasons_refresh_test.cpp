// The seasons refresh against a scripted network: only a newer valid file is taken, stored
// first.
#include "online/seasons_refresh.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/store/key_value_store.h"
#include "refusing_store.h"
#include "scripted_http.h"

namespace pellora::online {
namespace {

using testing::ScriptedHttp;

// Starts from the built-in text and changes only the date and the first season's id, so a file
// made here differs from a valid one just where the test wants it to.
std::string fileOf(const std::string& updated, const std::string& id = "winter") {
  nlohmann::json file = nlohmann::json::parse(meta::builtinSeasonsText());
  file["updated"] = updated;
  file["seasons"][0]["id"] = id;
  return file.dump();
}

class Refresh : public ::testing::Test {
 protected:
  void start(KeyValueStore& store) {
    // The token keeps the refresh interested in its answer. Assigning a new one lets go of the
    // previous refresh.
    token = startSeasonsRefresh(http, "https://play.example", store,
                                {[this]() -> const meta::SeasonsFile& { return inUse; },
                                 [this](meta::SeasonsFile file) {
                                   inUse = std::move(file);
                                   ++used;
                                 }});
  }
  ScriptedHttp http;
  meta::SeasonsFile inUse = meta::builtinSeasonsFile();
  int used = 0;
  // Declared last and so destroyed first, before the members its callbacks use.
  std::shared_ptr<void> token;
};

TEST_F(Refresh, AsksWithoutCacheAndTakesANewerValidFile) {
  MemoryStore store;
  start(store);
  ASSERT_EQ(http.sent.size(), 1u);
  EXPECT_EQ(http.sent[0].method, "GET");
  EXPECT_EQ(http.sent[0].url, "https://play.example/seasons.json");
  EXPECT_TRUE(http.sent[0].noCache);
  const std::string newer = fileOf("2026-12-10", "frost");
  http.answer(200, newer);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(inUse.updated, "2026-12-10");
  EXPECT_EQ(inUse.seasons.at(0).id, "frost");
  // The stored text is the served body unchanged, not a rewritten copy.
  EXPECT_EQ(store.get("brenvo.seasons"), newer);
  // The next start chooses the stored copy.
  EXPECT_EQ(meta::chooseSeasonsFile(store).updated, "2026-12-10");
}

TEST_F(Refresh, IgnoresEverythingElse) {
  const std::string built = std::string(meta::builtinSeasonsFile().updated);
  struct Case {
    const char* what;
    long status;
    std::string body;
  };
  // From the third row on, every file with a date is newer than the built-in one, so age cannot be
  // what rejects it. The 500 and 404 rows carry a valid body, which leaves only the status.
  const Case cases[] = {
      {"same edition", 200, fileOf(built)},
      {"older edition", 200, fileOf("2025-01-01")},
      {"invalid id", 200, fileOf("2027-01-01", "Winter")},
      {"v as text", 200, R"({"v":"1","updated":"2027-01-01","seasons":[]})"},
      {"not json", 200, "<html>"},
      {"empty", 200, ""},
      {"error status", 500, fileOf("2027-01-01")},
      {"not found", 404, fileOf("2027-01-01")},
      {"no answer", 0, ""},
  };
  for (const Case& c : cases) {
    // A new store for each row, with the count and file reset, keeps one row from hiding another's
    // result. Each request is answered before the next starts, so `answer` ends the right one.
    MemoryStore store;
    used = 0;
    inUse = meta::builtinSeasonsFile();
    start(store);
    http.answer(c.status, c.body);
    EXPECT_EQ(used, 0) << c.what;
    EXPECT_EQ(inUse.updated, built) << c.what;
    EXPECT_EQ(store.get("brenvo.seasons"), std::nullopt) << c.what;
  }
}

TEST_F(Refresh, UnstoredFileIsNotUsedAndLateAnswersAreDropped) {
  testing::RefusingStore refusing;
  start(refusing);
  // The file is valid and newer; the failed write alone keeps it from being used.
  http.answer(200, fileOf("2027-01-01"));
  EXPECT_EQ(used, 0);

  MemoryStore store;
  start(store);
  token.reset();  // the hub went before the answer came
  // The network still calls back after the token is gone, and this store would take the file, so
  // the refresh itself has to drop the answer.
  http.answer(200, fileOf("2027-01-01"));
  EXPECT_EQ(used, 0);
}

}  // namespace
}  // namespace pellora::online
