// Audience: the difficulty family of a look, and the generator's numbers for each.
#pragma once

#include <optional>
#include <string_view>

namespace pellora {

enum class Audience { kids, teen, adult };

struct AudienceParams {
  int seedConstant;  // added to the generator seed
  int ramp;          // levels until the full number of added colours
  int baseColours;
  int addedColours;  // at full ramp
  int mostColours;
  double moveFactor;  // budget = ceil(solution * factor) + allowance
  int moveAllowance;
};

[[nodiscard]] const AudienceParams& paramsOf(Audience audience);

// "kids", "teen", "adult"
[[nodiscard]] std::string_view audienceId(Audience audience);
[[nodiscard]] std::optional<Audience> parseAudience(std::string_view id);

}  // namespace pellora
