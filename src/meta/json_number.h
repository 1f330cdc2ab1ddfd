#pragma once
// Reading whole numbers out of JSON written by others: the stored meta record and the
// service's sync answer hold the same fields and must read them the same way.
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace pellora::meta {

// A JSON number as a whole number: integers as they are (held at the range's ends), other
// numbers rounded down. None for anything that is not a finite number.
std::optional<long long> wholeNumber(const nlohmann::ordered_json& value);

}  // namespace pellora::meta
