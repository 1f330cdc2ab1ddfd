// One libpq connection, its results, and how a connection string may be shown. A connection
// string can hold a password: it is never logged or put in a message, only the database's
// name and host are.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

struct pg_conn;
struct pg_result;

namespace pellora::service {

// Every value goes in as a text parameter ($1, $2, ...), never pasted into the SQL.
using PgParams = std::initializer_list<std::string>;

class PgResult {
 public:
  explicit PgResult(pg_result* result) : result_(result) {}
  ~PgResult();
  PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
  PgResult& operator=(PgResult&& other) noexcept;
  PgResult(const PgResult&) = delete;
  PgResult& operator=(const PgResult&) = delete;

  // The statement ran (with or without rows).
  [[nodiscard]] bool ok() const;
  // It failed in a way that running the whole transaction again can cure: a serialization
  // failure or a deadlock (SQLSTATE 40001, 40P01).
  [[nodiscard]] bool retryable() const;
  [[nodiscard]] int rows() const;
  [[nodiscard]] std::string text(int row, int column) const;
  // The column as a whole number; 0 when it is not one.
  [[nodiscard]] std::int64_t integer(int row, int column) const;
  [[nodiscard]] std::string error() const;

 private:
  pg_result* result_;
};

class PgConnection {
 public:
  // Connects; on failure returns none and sets `error` (without the password).
  [[nodiscard]] static std::unique_ptr<PgConnection> connect(const std::string& conninfo,
                                                             std::string& error);
  ~PgConnection();
  PgConnection(const PgConnection&) = delete;
  PgConnection& operator=(const PgConnection&) = delete;

  // Whether the connection is still usable (the server may have gone away).
  [[nodiscard]] bool healthy() const;
  [[nodiscard]] PgResult run(const char* sql, PgParams params = {});
  // Runs several statements without parameters (tables being made).
  [[nodiscard]] PgResult runScript(const char* sql);
  // Prepares `sql` once under `name`; `runPrepared` runs it.
  bool prepare(const char* name, const char* sql, int paramCount);
  [[nodiscard]] PgResult runPrepared(const char* name, PgParams params);
  [[nodiscard]] std::string error() const;

 private:
  explicit PgConnection(pg_conn* connection) : connection_(connection) {}
  pg_conn* connection_;
};

// What became of one try of a transaction: done (committed, or finished without a change), to
// be run again (a serialization failure, a deadlock, a broken connection), or failed.
enum class PgOutcome { done, again, failed };

// The outcome of a statement that did not run; the open transaction is rolled back.
[[nodiscard]] PgOutcome abandon(PgConnection& connection, const PgResult& failed);

// "database D on H" for messages; "an unreadable connection string" when it cannot be read.
[[nodiscard]] std::string describeDatabase(const std::string& conninfo);

// `message` with every copy of the connection string's password blanked out.
[[nodiscard]] std::string withoutPassword(std::string message, const std::string& conninfo);

}  // namespace pellora::service
