/*
 * Wraps libpq so that results and connections free themselves and errors come as single lines.
 * Values travel as text in both directions: `TextParams` lends the strings to libpq, and
 * `PgResult` turns the fields back into strings or integers. `abandon` decides after a failed
 * statement whether its transaction is worth running again. The functions at the end name a
 * database and clean its messages for showing, without the password from the connection string.
 */
#include "postgres_connection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <utility>
#include <vector>

namespace pellora::service {

namespace {

constexpr const char* kConnectTimeoutSeconds = "10";

// The server's notices ("relation already exists, skipping") are not the service's output.
void ignoreNotice(void*, const char*) {}

// Messages from libpq can run over several lines and end in a line break, while callers expect one
// line.
std::string firstLine(std::string text) {
  const std::size_t end = text.find('\n');
  if (end != std::string::npos) text.resize(end);
  return text;
}

// The value of `keyword` in a connection string; empty when absent or unreadable.
std::string conninfoValue(const std::string& conninfo, const char* keyword) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
  if (error != nullptr) PQfreemem(error);
  if (options == nullptr) return "";
  std::string value;
  // The array ends with an entry whose keyword is null. An option that the string does not set has
  // a null value and is passed over.
  for (const PQconninfoOption* option = options; option->keyword != nullptr; ++option) {
    if (std::strcmp(option->keyword, keyword) == 0 && option->val != nullptr) value = option->val;
  }
  PQconninfoFree(options);
  return value;
}

// Holds pointers and no copies, so the strings behind the parameters must live until the libpq
// call has returned.
struct TextParams {
  explicit TextParams(PgParams params) {
    for (const auto& param : params)
      values.push_back(param.c_str());
  }
  [[nodiscard]] int count() const { return static_cast<int>(values.size()); }
  std::vector<const char*> values;
};

}  // namespace

PgResult::~PgResult() {
  PQclear(result_);
}

PgResult& PgResult::operator=(PgResult&& other) noexcept {
  // The old result moves into `other`, whose destructor clears it.
  std::swap(result_, other.result_);
  return *this;
}

bool PgResult::ok() const {
  const auto status = PQresultStatus(result_);
  return result_ != nullptr && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
}

bool PgResult::retryable() const {
  // These are the SQLSTATE codes for a serialization failure and a detected deadlock, after which
  // the same transaction may succeed when run again.
  const char* state = result_ != nullptr ? PQresultErrorField(result_, PG_DIAG_SQLSTATE) : nullptr;
  return state != nullptr && (std::strcmp(state, "40001") == 0 || std::strcmp(state, "40P01") == 0);
}

int PgResult::rows() const {
  return result_ != nullptr ? PQntuples(result_) : 0;
}

std::string PgResult::text(int row, int column) const {
  // For a null result `rows` is 0, so the first test already ends the check and libpq is not asked
  // about it. SQL NULL also becomes an empty string.
  if (row >= rows() || column >= PQnfields(result_) || PQgetisnull(result_, row, column)) return "";
  return {PQgetvalue(result_, row, column),
          static_cast<std::size_t>(PQgetlength(result_, row, column))};
}

std::int64_t PgResult::integer(int row, int column) const {
  const std::string value = text(row, column);
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The whole field must be a number in range: "12" gives 12, while "12x", an empty field or NULL
  // gives 0.
  return error == std::errc() && end == value.data() + value.size() ? number : 0;
}

std::string PgResult::error() const {
  return result_ != nullptr ? firstLine(PQresultErrorMessage(result_)) : "out of memory";
}

std::unique_ptr<PgConnection> PgConnection::connect(const std::string& conninfo,
                                                    std::string& error) {
  // Parsed once only to tell a malformed string from a server that cannot be reached.
  char* parseError = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &parseError);
  if (parseError != nullptr) PQfreemem(parseError);  // it may quote the string: not shown
  if (options == nullptr) {
    error = "--database is not a PostgreSQL connection string";
    return nullptr;
  }
  PQconninfoFree(options);
  // A server that does not answer must not hold a worker for long: a limit unless one is set.
  const bool timed = !conninfoValue(conninfo, "connect_timeout").empty();
  // With `expand_dbname` set, libpq takes the "dbname" value apart as a full connection string.
  // When that string has its own timeout, the null keyword ends the list early and leaves it in
  // force.
  const char* keywords[] = {"dbname", timed ? nullptr : "connect_timeout", nullptr};
  const char* values[] = {conninfo.c_str(), kConnectTimeoutSeconds, nullptr};
  PGconn* connection = PQconnectdbParams(keywords, values, /*expand_dbname=*/1);
  if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) {
    // The message belongs to the connection, so it is copied before `PQfinish` frees it. A
    // connection that failed still has to be finished.
    error = "cannot connect to the " + describeDatabase(conninfo) + ": " +
            withoutPassword(
                firstLine(connection != nullptr ? PQerrorMessage(connection) : "out of memory"),
                conninfo);
    PQfinish(connection);
    return nullptr;
  }
  PQsetNoticeProcessor(connection, ignoreNotice, nullptr);
  return std::unique_ptr<PgConnection>(new PgConnection(connection));
}

PgConnection::~PgConnection() {
  PQfinish(connection_);
}

bool PgConnection::healthy() const {
  // Tells the state libpq last noticed and does not ask the server, so a lost connection shows
  // only after a statement has failed on it.
  return PQstatus(connection_) == CONNECTION_OK;
}

PgResult PgConnection::run(const char* sql, PgParams params) {
  const TextParams text(params);
  return PgResult(PQexecParams(connection_, sql, text.count(), nullptr, text.values.data(), nullptr,
                               nullptr, 0));
}

PgResult PgConnection::runScript(const char* sql) {
  // Unlike `PQexecParams`, `PQexec` accepts several statements in one string, as a migration may
  // need, but takes no parameters.
  return PgResult(PQexec(connection_, sql));
}

bool PgConnection::prepare(const char* name, const char* sql, int paramCount) {
  return PgResult(PQprepare(connection_, name, sql, paramCount, nullptr)).ok();
}

PgResult PgConnection::runPrepared(const char* name, PgParams params) {
  const TextParams text(params);
  return PgResult(
      PQexecPrepared(connection_, name, text.count(), text.values.data(), nullptr, nullptr, 0));
}

std::string PgConnection::error() const {
  return firstLine(PQerrorMessage(connection_));
}

PgOutcome abandon(PgConnection& connection, const PgResult& failed) {
  // A broken connection cannot carry a ROLLBACK; the server ends the open transaction itself. On a
  // healthy one the ROLLBACK is needed, or the next borrower would find the transaction still
  // open.
  if (!connection.healthy()) return PgOutcome::again;  // the pool drops it; nothing committed
  (void)connection.run("ROLLBACK");
  // `failed` is a result of its own, so the ROLLBACK has not changed its error code.
  return failed.retryable() ? PgOutcome::again : PgOutcome::failed;
}

std::string describeDatabase(const std::string& conninfo) {
  char* error = nullptr;
  PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
  if (error != nullptr) PQfreemem(error);
  if (options == nullptr) return "database of an unreadable connection string";
  PQconninfoFree(options);
  // For "dbname=scores host=db" the text is "database scores on db"; user and password are left
  // out.
  std::string name = conninfoValue(conninfo, "dbname");
  std::string host = conninfoValue(conninfo, "host");
  if (name.empty()) name = "(default)";
  if (host.empty()) host = "the local socket";
  return "database " + name + " on " + host;
}

std::string withoutPassword(std::string message, const std::string& conninfo) {
  const std::string password = conninfoValue(conninfo, "password");
  // An empty search text is found at every position, so there must be a password before the search
  // starts.
  if (password.empty()) return message;
  for (std::size_t at = message.find(password); at != std::string::npos;
       at = message.find(password, at)) {
    message.replace(at, password.size(), "***");
  }
  return message;
}

}  // namespace pellora::service
