// What the service answers, apart from how requests travel: each route turns a request into an
// `Answer`. Sync and ping answers wait on the database and run on its threads; file answers
// are quick and run where the request was read.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "account_store.h"
#include "content_files.h"

namespace pellora::service {

inline constexpr std::size_t kMaxBodyBytes = 64 * 1024;

// The routes, as the metrics and the access log name them.
enum class Route { sync, hello, seasons, manifest, file, other };
[[nodiscard]] std::string_view routeName(Route route);

// The route of a request, or `other` for one that no route takes (404 or 405).
[[nodiscard]] Route routeFor(std::string_view method, std::string_view path);

struct Answer {
  int status = 200;
  std::string contentType;
  std::string body;
  bool noStore = false;            // Cache-Control: no-store
  std::shared_ptr<OpenFile> file;  // streamed instead of `body` when set
  SeqStep step = SeqStep::fresh;   // for a sync answered 200: how its number was read
};

// The games and ping platforms the service keeps counts and accounts for: anything else is
// refused, so nobody can add rows without end.
struct KnownNames {
  std::vector<std::string> games{"pellora"};
  std::vector<std::string> platforms{"windows"};
  [[nodiscard]] bool game(std::string_view name) const;
  [[nodiscard]] bool platform(std::string_view name) const;
};

// {"error": reason} with `status`, never cached.
[[nodiscard]] Answer errorAnswer(int status, std::string_view reason);

// POST /api/sync and POST /api/hello: the body already read, at most kMaxBodyBytes.
[[nodiscard]] Answer answerSync(AccountStore& store, const KnownNames& known,
                                std::string_view body);
[[nodiscard]] Answer answerHello(AccountStore& store, const KnownNames& known,
                                 std::string_view body);

// GET (or HEAD) of a file of the content folder.
[[nodiscard]] Answer answerFile(ContentFolder& content, std::string_view path);

// The path of a request target: what comes before "?" or "#".
[[nodiscard]] std::string_view targetPath(std::string_view target);

// The UTC date of now, YYYY-MM-DD.
[[nodiscard]] std::string utcDay();

}  // namespace pellora::service
