/*
 * Turns one finished request into a line of JSON and appends it to a log stream. The writer calls
 * the formatter, which stamps the current UTC time, filters the method and path taken from the
 * request, and keeps the fields in a fixed order. Nothing is shared between calls except the
 * stream passed in.
 */
#include "access_log.h"

#include <nlohmann/json.hpp>

namespace pellora::service {

namespace {

std::string utcTimestamp() {
  // Rounded down to milliseconds, so subtracting the day below leaves a time whose subseconds fit
  // the three digits printed.
  const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
  const auto day = std::chrono::floor<std::chrono::days>(now);
  const std::chrono::year_month_day date{day};
  const std::chrono::hh_mm_ss time{now - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ",
                static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()),
                static_cast<int>(time.subseconds().count()));
  return text;
}

// Printable ASCII only, at most 200 characters; "-" when empty.
std::string printable(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 200)) {
    const auto byte = static_cast<unsigned char>(c);
    // A space (0x20) is replaced too, as are quotes' non-ASCII lookalikes: "/a b" becomes "/a?b".
    out += byte > 0x20 && byte < 0x7f ? c : '?';
  }
  return out.empty() ? "-" : out;
}

}  // namespace

std::string accessLine(const AccessEntry& entry) {
  nlohmann::ordered_json line;
  line["time"] = utcTimestamp();
  line["method"] = printable(entry.method);
  line["path"] = printable(entry.path);
  line["route"] = entry.route;
  line["status"] = entry.status;
  line["bytes"] = entry.bytes;
  // Counted in microseconds first to keep the fraction: 1234 becomes 1.234 ms.
  line["ms"] = std::chrono::duration_cast<std::chrono::microseconds>(entry.took).count() / 1000.0;
  return line.dump() + "\n";
}

void writeAccessLine(std::FILE* log, const AccessEntry& entry) {
  if (log == nullptr) return;
  const std::string line = accessLine(entry);
  // The whole line goes out in one call.
  std::fwrite(line.data(), 1, line.size(), log);
  std::fflush(log);
}

}  // namespace pellora::service
