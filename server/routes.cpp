/*
 * Picks the route for a request's method and path, and turns a request body or file path into an
 * Answer. Bodies are parsed, then checked against KnownNames, and only then reach the store, so
 * refused input costs no database work. Failures leave through errorAnswer: 400 for bad input, 404
 * for something not found, 503 when the store failed.
 */
#include "routes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "hello_body.h"
#include "key_hash.h"
#include "sync_body.h"

namespace pellora::service {

std::string_view routeName(Route route) {
  switch (route) {
    case Route::sync:
      return "sync";
    case Route::hello:
      return "hello";
    case Route::seasons:
      return "seasons";
    case Route::manifest:
      return "manifest";
    case Route::file:
      return "file";
    case Route::other:
      break;
  }
  return "other";
}

// The path is compared whole, so it must come without its query: "/api/sync?x=1" would give
// `other`. targetPath cuts that part off.
Route routeFor(std::string_view method, std::string_view path) {
  if (method == "POST") {
    if (path == "/api/sync") return Route::sync;
    if (path == "/api/hello") return Route::hello;
    return Route::other;
  }
  if (method != "GET" && method != "HEAD") return Route::other;
  if (path == kSeasonsPath) return Route::seasons;
  if (path == kManifestPath) return Route::manifest;
  // Any other GET path counts as a file, even GET /api/sync; whether it exists is settled in
  // answerFile.
  return Route::file;
}

bool KnownNames::game(std::string_view name) const {
  return std::find(games.begin(), games.end(), name) != games.end();
}

bool KnownNames::platform(std::string_view name) const {
  return std::find(platforms.begin(), platforms.end(), name) != platforms.end();
}

Answer errorAnswer(int status, std::string_view reason) {
  Answer answer;
  answer.status = status;
  answer.contentType = "application/json";
  answer.body = errorBody(reason);
  answer.noStore = true;
  return answer;
}

Answer answerSync(AccountStore& store, const KnownNames& known, std::string_view body) {
  auto parsed = readSyncBody(body);
  if (!parsed.body) return errorAnswer(400, parsed.error);
  if (!known.game(parsed.body->call.game)) return errorAnswer(400, "game is not one kept here");
  // The store is handed a hash of the body's player value, not the value itself.
  const auto result = store.sync(keyHash(parsed.body->player), parsed.body->call);
  switch (result.status) {
    case SyncStatus::done: {
      Answer answer;
      answer.contentType = "application/json";
      answer.body = syncAnswer(result.account);
      answer.noStore = true;
      answer.step = result.step;
      return answer;
    }
    case SyncStatus::unknownKey:
      return errorAnswer(404, "unknown key");
    case SyncStatus::failed:
      break;
  }
  return errorAnswer(503, "try again later");
}

Answer answerHello(AccountStore& store, const KnownNames& known, std::string_view body) {
  const auto hello = readHelloBody(body);
  if (!hello) return errorAnswer(400, "the body must be {\"g\", \"p\", \"n\"}");
  if (!known.game(hello->game) || !known.platform(hello->platform)) {
    return errorAnswer(400, "game or platform is not one counted here");
  }
  // The day comes from the server's clock, not from the client's body.
  if (!store.countHello(utcDay(), *hello)) return errorAnswer(503, "try again later");
  Answer answer;
  answer.status = 204;
  return answer;
}

Answer answerFile(ContentFolder& content, std::string_view path) {
  Answer answer;
  if (path == kSeasonsPath) {
    answer.contentType = "application/json";
    answer.body = content.seasonsText();
    answer.noStore = true;
    return answer;
  }
  answer.file = content.openFile(path);
  if (!answer.file) return errorAnswer(404, "not found");
  answer.contentType = contentTypeFor(path);
  answer.noStore = answer.contentType == "application/json";
  return answer;
}

std::string_view targetPath(std::string_view target) {
  // Without a "?" or "#" the search gives npos, and substr then keeps the whole target. The result
  // points into the target's memory and must not outlive it.
  return target.substr(0, target.find_first_of("?#"));
}

std::string utcDay() {
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day date{today};
  char text[16];
  // Zero padding makes text order equal date order: 2024-02-09 sorts before 2024-02-10.
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

}  // namespace pellora::service
