#include "hello_body.h"

#include <nlohmann/json.hpp>

namespace pellora::service {

namespace {

// Game and platform names are short lower-case words: they become counters, so nothing
// free-form (and nothing that could identify a player) is accepted.
bool isTag(const nlohmann::json& value) {
  if (!value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  if (text.empty() || text.size() > 32) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_')) return false;
  }
  return true;
}

}  // namespace

std::optional<Hello> readHelloBody(std::string_view text) {
  const auto json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  const auto g = json.find("g");
  const auto p = json.find("p");
  const auto n = json.find("n");
  if (g == json.end() || p == json.end() || n == json.end()) return std::nullopt;
  if (!isTag(*g) || !isTag(*p) || !n->is_number_integer()) return std::nullopt;
  const auto first = n->get<std::int64_t>();
  if (first != 0 && first != 1) return std::nullopt;
  return Hello{g->get<std::string>(), p->get<std::string>(), first == 1};
}

}  // namespace pellora::service
