// The PostgreSQL server the tests may use: scripts/pg.sh starts a private one and names it in
// PELLORA_TEST_POSTGRES_URL. Without that variable the PostgreSQL variants of the tests are
// skipped. Each test gets a database of its own, dropped after.
#pragma once

#include <string>
#include <vector>

namespace pellora::service::testing {

inline constexpr const char* kPostgresUrlVariable = "PELLORA_TEST_POSTGRES_URL";
inline constexpr const char* kNoPostgres =
    "PELLORA_TEST_POSTGRES_URL is not set; scripts/pg.sh run ctest ... runs these";

// The server's URL (to a database that exists, such as postgres); empty when unset.
[[nodiscard]] std::string testPostgresUrl();

// The same server's URL with the database `name` instead.
[[nodiscard]] std::string withDatabase(const std::string& url, const std::string& name);

// Runs `sql` (no parameters: test code only) on the database at `url`; the rows as text, or
// throws with the server's message.
std::vector<std::vector<std::string>> runSql(const std::string& url, const std::string& sql);

class TestDatabase {
 public:
  // Creates a fresh, empty database on the test server; throws when it cannot.
  TestDatabase();
  ~TestDatabase();
  TestDatabase(const TestDatabase&) = delete;
  TestDatabase& operator=(const TestDatabase&) = delete;

  [[nodiscard]] const std::string& url() const { return url_; }

 private:
  std::string server_;
  std::string name_;
  std::string url_;
};

}  // namespace pellora::service::testing
