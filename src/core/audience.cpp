/*
 * Looks up each audience's generator numbers and id in tables indexed by the enum's value.
 */
#include "core/audience.h"

#include <array>

namespace pellora {
namespace {

// Rows must follow the enumerators' order, here and in kIds, since the index is a plain cast.
constexpr std::array<AudienceParams, 3> kParams{{
    {5, 100, 3, 3, 6, 2.2, 6},   // kids
    {6, 80, 4, 6, 12, 1.7, 2},   // teen
    {7, 50, 5, 7, 12, 1.35, 2},  // adult
}};

constexpr std::array<std::string_view, 3> kIds{"kids", "teen", "adult"};

}  // namespace

const AudienceParams& paramsOf(Audience audience) {
  return kParams[static_cast<int>(audience)];
}

std::string_view audienceId(Audience audience) {
  return kIds[static_cast<int>(audience)];
}

// Exact match: "Kids" gives none.
std::optional<Audience> parseAudience(std::string_view id) {
  for (int i = 0; i < static_cast<int>(kIds.size()); ++i)
    if (kIds[i] == id) return static_cast<Audience>(i);
  return std::nullopt;
}

}  // namespace pellora
