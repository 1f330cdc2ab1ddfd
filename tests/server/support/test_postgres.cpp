/*
 * Gives a test its own PostgreSQL database, made and dropped by SQL sent to the server named in
 * the environment. TestDatabase does its work through runSql(), which opens a new connection for
 * each call, and withDatabase() turns the server's URL into one for the new database.
 */
#include "test_postgres.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace pellora::service::testing {

namespace {

void ignoreNotice(void*, const char*) {}

}  // namespace

std::string testPostgresUrl() {
  const char* url = std::getenv(kPostgresUrlVariable);
  return url != nullptr ? url : "";
}

std::string withDatabase(const std::string& url, const std::string& name) {
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos) throw std::runtime_error("not a postgresql:// URL");
  const std::size_t path = url.find('/', scheme + 3);
  const std::size_t query = url.find('?', scheme + 3);
  if (path == std::string::npos || (query != std::string::npos && path > query)) {
    return url.substr(0, query) + "/" + name +
           (query != std::string::npos ? url.substr(query) : "");
  }
  return url.substr(0, path + 1) + name + (query != std::string::npos ? url.substr(query) : "");
}

std::vector<std::vector<std::string>> runSql(const std::string& url, const std::string& sql) {
  std::unique_ptr<PGconn, decltype(&PQfinish)> db(PQconnectdb(url.c_str()), &PQfinish);
  if (PQstatus(db.get()) != CONNECTION_OK) {
    throw std::runtime_error(std::string("cannot connect: ") + PQerrorMessage(db.get()));
  }
  PQsetNoticeProcessor(db.get(), ignoreNotice, nullptr);
  // Declared after `db`, so the result is cleared before the connection closes, also when an
  // exception leaves the function.
  std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(db.get(), sql.c_str()), &PQclear);
  const auto status = PQresultStatus(result.get());
  if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
    throw std::runtime_error(sql + ": " + PQresultErrorMessage(result.get()));
  }
  // Commands without a result set give no rows, and an SQL NULL arrives as an empty string, like
  // an empty text.
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < PQntuples(result.get()); ++row) {
    auto& out = rows.emplace_back();
    for (int column = 0; column < PQnfields(result.get()); ++column)
      out.emplace_back(PQgetvalue(result.get(), row, column));
  }
  return rows;
}

TestDatabase::TestDatabase() : server_(testPostgresUrl()) {
  if (server_.empty()) throw std::runtime_error(kNoPostgres);
  static std::atomic<int> made{0};
  // Digits and underscores only: safe as an identifier in the SQL below.
  name_ = "pellora_test_" + std::to_string(getpid()) + "_" + std::to_string(made++);
  // The pid can match that of an earlier run that left its database behind. DROP and CREATE go in
  // separate calls because several statements in one PQexec share a transaction, which neither
  // allows.
  runSql(server_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  runSql(server_, "CREATE DATABASE " + name_);
  url_ = withDatabase(server_, name_);
}

TestDatabase::~TestDatabase() {
  try {
    // FORCE ends connections still open to the database, which would otherwise make the drop fail.
    runSql(server_, "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
  } catch (const std::exception&) {
    // The server's own folder is removed after the run anyway.
  }
}

}  // namespace pellora::service::testing
